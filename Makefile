# Front door: `make run` and `make test` each set up a fresh Debian machine,
# build, and then run the reader or the whole test suite.

BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=
# Passed to the build tool (ninja) after "--", e.g. BUILD_TOOL_FLAGS=-n.
BUILD_TOOL_FLAGS ?=

# What a person running the reader needs: the program, its tool and the
# shipped databases; the tests and benchmarks are built by `make test`.
PROGRAM_TARGETS = quillmere quillmere-reader quillmere-db databases
# What `make install` installs besides: the manual pages and the icons.
INSTALL_TARGETS = $(PROGRAM_TARGETS) manual-pages desktop-files

.PHONY: all packages configure build program run today test test-asan test-threads fuzz bench install docs-pictures deb clean

all: build

packages:
	@scripts/ensure-packages scripts/packages.txt

$(BUILD)/build.ninja: | packages
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: packages configure
	cmake --build $(BUILD) -j $(JOBS) -- $(BUILD_TOOL_FLAGS)

program: packages configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM_TARGETS) -- $(BUILD_TOOL_FLAGS)

run: program
	$(BUILD)/quillmere $(ARGS)

today: program
	$(BUILD)/quillmere --today

# Everything: the suite on the normal build (window tests under Xvfb
# included), then the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer. The second half runs even when the first
# failed; both results are reported, and either failing fails the whole.
test: packages configure
	@scripts/ensure-packages scripts/packages-test.txt
	@normal=passed; sanitized=passed; threads=passed; \
	$(MAKE) --no-print-directory build && \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || normal=FAILED; \
	$(MAKE) --no-print-directory test-asan || sanitized=FAILED; \
	$(MAKE) --no-print-directory test-threads || threads=FAILED; \
	echo "make test: the suite $$normal; under the sanitizers $$sanitized; threads under ThreadSanitizer $$threads"; \
	[ $$normal = passed ] && [ $$sanitized = passed ] && [ $$threads = passed ]

test-asan: packages
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

# The tests of work done on other threads (labelled "threads"), built and
# run under ThreadSanitizer: only those tests and what they link are built.
test-threads: packages
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_TSAN=ON -DQM_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target ui_thread_tests
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -L threads

# libFuzzer targets, each run for FUZZ_SECONDS on a copy of its seed corpus.
fuzz: packages
	@scripts/ensure-packages scripts/packages-fuzz.txt
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-targets
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@scripts/ensure-packages scripts/packages-bench.txt
	bench/run-all $(BUILD)

install: packages configure
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_TARGETS) -- $(BUILD_TOOL_FLAGS)
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package quillmere_<version>_<arch>.deb in the build folder,
# checked by lintian.
deb: build
	@scripts/ensure-packages scripts/packages.txt
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/quillmere_*.deb

# The README's pictures, made again from the program (see docs/pictures.txt).
docs-pictures: build
	docs/make-pictures $(BUILD) docs

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
