# The two commands of the README. Both install missing Debian packages first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(CI),-DCR_WERROR=ON,)

.PHONY: run test build bench deps clean fuzz fuzz-build fuzz-replay

deps:
	@scripts/install-deps

build: deps
	cmake --preset release $(WERROR)
	cmake --build --preset release -j $(JOBS)

run: build
	@scripts/run-game

# The drawing tests need a display: a virtual one (Xvfb) when there is none.
# ... and then every fuzz corpus input once under ASan and UBSan (seconds).
test: build fuzz-build
	scripts/with-display ctest --preset release -j $(JOBS)
	fuzz/run replay

bench: build
	build/bin/crossing-rush-bench

# libFuzzer harnesses of every reader of outside data, built with clang under
# ASan and UBSan; FUZZ_SECONDS=N also runs a campaign of N s per harness.
FUZZ_SECONDS ?=
fuzz-build: deps
	cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCR_FUZZ=ON -DCR_WINDOW=OFF >/dev/null
	cmake --build build-fuzz --target fuzz -j $(JOBS)

fuzz: fuzz-build
	$(if $(FUZZ_SECONDS),JOBS=$(JOBS) fuzz/run campaign $(FUZZ_SECONDS))

fuzz-replay: fuzz-build
	fuzz/run replay

clean:
	rm -rf build build-debug build-asan build-fuzz
