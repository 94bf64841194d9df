# The two commands of the README. Both install missing Debian packages first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(CI),-DCR_WERROR=ON,)

PREFIX ?= /usr/local

.PHONY: run test build bench deps clean install

deps:
	@scripts/install-deps

build: deps
	cmake --preset release $(WERROR)
	cmake --build --preset release -j $(JOBS)

run: build
	@scripts/run-game

# The drawing tests need a display: a virtual one (Xvfb) when there is none.
test: build
	scripts/with-display ctest --preset release -j $(JOBS)

# A relocatable copy: PREFIX/bin/crossing-rush with PREFIX/share/crossing-rush.
install: build
	cmake --install build --prefix $(PREFIX)

bench: build
	build/bin/crossing-rush-bench

clean:
	rm -rf build build-debug build-asan
