# The two commands of the README:
#   make        installs what is missing, builds the programs, makes a small
#               song with the project maker and renders it to build/demo/Demo.wav
#   make test   installs what is missing, checks that no module includes one
#               listed after it (tools/check-layers), builds the check tree,
#               runs every test, then every fuzz program of the check tree
#               over its seeds and briefly over random changes of them
#               (base/testing/fuzz_driver.cpp)
#   make fuzz   builds the fuzz programs with clang's coverage-guided engine
#               and runs each for FUZZ_SECONDS (default 300), growing its
#               corpus under FUZZ_CORPUS
#   make bench  builds every benchmark program in its own release tree
#               (BENCH_BUILD) and runs them, printing one table: the project's
#               figure beside an outside program's on the same input, and the
#               ratio of the two (tools/run-benchmarks)
#   make install    builds the programs and installs them below PREFIX
#               (default /usr/local), under DESTDIR when it is given, with the
#               desktop entry, icon, file type, manual pages and the marker
#               share/morvalet/installation; build/release/install_manifest.txt
#               lists what was written
#   make uninstall  removes what the last install wrote
JOBS ?= $(shell nproc)
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: all deps release check layers test bench fuzz fuzz-build clean install uninstall
RELEASE_FLAGS := -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"

# The check tree's code generation: -Og optimises what does not get in the
# way of debugging and compiles about a quarter faster than -O1, which the
# sanitised tests hardly notice; line tables are all a report needs.
CHECK_FLAGS ?= -Og -g1

FUZZ_SECONDS ?= 300
FUZZ_CORPUS ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/morvalet/fuzz-corpus
# In `make test` the fuzz programs share about this many seconds of the
# machine (tools/run-fuzzers), so a small CI machine is not held up long.
FUZZ_TEST_SHARE ?= 120

PREFIX ?= /usr/local

all: release
	@rm -rf build/demo && mkdir -p build/demo
	@build/release/tools/morvalet-make-project build/demo/Demo --packed build/demo/Demo.morvalet
	@build/release/bin/morvalet-cli render build/demo/Demo.morvalet build/demo/Demo.wav >/dev/null
	@echo
	@echo "The programs, in build/release/bin:"
	@echo "  morvalet              the studio: build/release/bin/morvalet build/demo/Demo.morvalet"
	@echo "  morvalet-cli          projects without a window: build/release/bin/morvalet-cli --help"
	@echo "  morvalet-plugin-host  runs plug-ins for the other two"
	@echo "The demo song, rendered: build/demo/Demo.wav (its project: build/demo/Demo.morvalet)"
	@echo "Install them with: make install (PREFIX=$(PREFIX))"

install: release
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" cmake --build build/release --target uninstall

deps:
	@tools/install-deps

release: deps
	@cmake -S . -B build/release $(CMAKE_COMMON) $(RELEASE_FLAGS) -DMORVALET_TESTS=OFF -DMORVALET_BENCHMARKS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS)

check: deps
	@cmake -S . -B build/check $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Check -DCMAKE_CXX_FLAGS_CHECK="$(CHECK_FLAGS)" -DMORVALET_SANITIZE=ON \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
	@cmake --build build/check -j $(JOBS)

# ctest's own time-out per test program only ends a hang; each wait inside
# the tests has the tests' hang deadline (base/hang_deadline_for_tests.hpp),
# scaled by MORVALET_HANG_DEADLINE_SCALE. The time each label took, as ctest
# sums it, is printed again once the fuzz programs are done.
TEST_LOG := build/check/Testing/make-test.log

# Each module includes only modules listed before it in MORVALET_MODULES, and
# each top-level folder's modules are listed together.
layers:
	@tools/check-layers

test: layers check
	@mkdir -p build/check/Testing
	@cd build/check && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/leak-suppressions.txt UBSAN_OPTIONS=print_stacktrace=1 ctest -j $(JOBS) --output-on-failure --timeout 600 --output-log $(CURDIR)/$(TEST_LOG)
	@rm -rf build/check/fuzz-corpus
	@status=0; tools/run-fuzzers build/check share:$(FUZZ_TEST_SHARE) build/check/fuzz-corpus $(JOBS) || status=$$?; \
	  echo; sed -n '/^Label Time Summary:/,/^$$/p' $(TEST_LOG); grep -E '^(Total Test time|[0-9]+% tests passed)' $(TEST_LOG) || true; \
	  exit $$status

fuzz-build: deps
	@cmake -S . -B build/fuzz $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Fuzz -DMORVALET_FUZZ=ON -DMORVALET_FUZZ_REACHED_ONLY=ON -DMORVALET_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	@tools/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZ_CORPUS) $(JOBS)

# The benchmarks have a tree of their own, so building them never leaves
# them switched on in build/release. What they run over:
#   MORVALET_BENCH_FILTER       a regular expression searched in
#                               "<program>/<row>"; only the rows it finds run
#   MORVALET_PACK_BENCH_BYTES   the recordings packed by document_bench
#                               (bytes; the figure to compare uses 1 GiB)
#   MORVALET_CHECK_BENCH_BYTES  the recordings checked by cli_bench (bytes)
BENCH_BUILD ?= build/bench-release
MORVALET_BENCH_FILTER ?=
MORVALET_PACK_BENCH_BYTES ?= 67108864
MORVALET_CHECK_BENCH_BYTES ?= 67108864
export MORVALET_BENCH_FILTER MORVALET_PACK_BENCH_BYTES MORVALET_CHECK_BENCH_BYTES

bench: deps
	@cmake -S . -B $(BENCH_BUILD) $(CMAKE_COMMON) $(RELEASE_FLAGS) -DMORVALET_TESTS=OFF -DMORVALET_BENCHMARKS=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@tools/run-benchmarks $(BENCH_BUILD)

clean:
	rm -rf build
