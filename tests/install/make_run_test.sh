#!/bin/sh
# `make run` on a fresh clone builds the program, its tool and its
# databases, and nothing of the tests and benchmarks, which `make test`
# builds. The build tool is asked what it would do (ninja -n) in a fresh
# build folder, so nothing is compiled.
# Usage: make_run_test.sh SOURCE_FOLDER
set -eu
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Not a part of the make that may be running this test.
unset MAKEFLAGS MFLAGS MAKELEVEL

plan() {  # plan TARGET: what `make TARGET` would build
  make --no-print-directory -C "$source" "$1" BUILD="$work/build" BUILD_TOOL_FLAGS=-n >"$work/$1.plan" 2>&1 ||
    { cat "$work/$1.plan"; fail "make $1 failed"; }
}
# `make run` builds just what `make program` does, then starts the reader.
build_step() { make --no-print-directory -n -C "$source" "$1" BUILD="$work/build" | grep '^cmake --build'; }
[ "$(build_step run)" = "$(build_step program)" ] || fail "make run builds more than make program"
[ "$(build_step run | wc -l)" -eq 1 ] || fail "make run has more than one build step"

plan program
for step in "Linking CXX executable quillmere\$" "Linking CXX executable quillmere-reader\$" \
            "Linking CXX executable quillmere-db\$" "Building the verse database kjv.gbd\$"; do
  grep -q "$step" "$work/program.plan" || fail "make run does not do: $step"
done
if grep -E '(tests|bench)/' "$work/program.plan" | grep -v '^cmake \|^-- '; then
  fail "make run builds tests or benchmarks"
fi
# With -n the build tool built nothing.
[ ! -e "$work/build/quillmere" ] || fail "the plan built the program"

plan build
grep -q 'tests/' "$work/build.plan" || fail "the full build has no tests"
echo "make run: ok"
