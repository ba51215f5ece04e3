# Front door: `make run` and `make test` each set up a fresh Debian machine,
# build, and then run the reader or the whole test suite.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: all packages configure build run today test test-unit test-asan fuzz bench install docs-pictures deb clean

all: build

packages:
	@scripts/ensure-packages scripts/packages.txt

$(BUILD)/build.ninja: | packages
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: packages configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/quillmere $(ARGS)

today: build
	$(BUILD)/quillmere --today

# Everything: the suite on the normal build (window tests under Xvfb
# included), then the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan

test-asan: packages
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

# libFuzzer targets, each run for FUZZ_SECONDS on a copy of its seed corpus.
fuzz: packages
	@scripts/ensure-packages scripts/packages-fuzz.txt
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-targets
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@scripts/ensure-packages scripts/packages-bench.txt
	bench/run-all $(BUILD)

install: build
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
