# The two commands of the README. Both install missing Debian packages first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(CI),-DCR_WERROR=ON,)

PREFIX ?= /usr/local

HOST ?= 127.0.0.1
PORT ?= 8080

.PHONY: run test build game bench deps clean install fuzz fuzz-build fuzz-replay fuzz-coverage web web-deps web-test web-figures web-audit figures serve-web format

deps:
	@scripts/install-deps

build: deps
	cmake --preset release $(WERROR)
	cmake --build --preset release -j $(JOBS)

# The game alone, with the font baker whose atlas it draws with: no tests,
# no benchmarks.
game: deps
	cmake --preset release $(WERROR)
	cmake --build --preset release -j $(JOBS) --target crossing-rush

run: game
	@scripts/run-game

# The drawing tests need a display: a virtual one (Xvfb) when there is none.
# ... then every fuzz corpus input once under ASan and UBSan (seconds), and
# the browser build's tests: the page in headless chromium, and its headless
# game under node against the native one.
test: build fuzz-build
	scripts/with-display ctest --preset release -j $(JOBS)
	fuzz/run replay
	$(MAKE) web-test

# The browser build (Debian's emscripten) in build-web/. It takes the font
# atlas the native build baked, so the native build comes first.
web-deps:
	@scripts/install-deps web

# build-web/site/ is what a player downloads (web/site.mjs): the page, the
# game's files under content-hashed names, the service worker, the manifest
# and the icons the native build renders from the game's own scene.
web: build web-deps
	NODE_PATH=/usr/share/nodejs cmake --preset web $(WERROR)
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)
	scripts/render-icons build/bin/crossing-rush build-web/icons
	node web/site.mjs build-web build-web/icons

web-test: web
	cd web && node --test tests/

web-figures: web
	cd web && node figures.mjs

# Measures what docs/performance.md and docs/reliability.md report and
# rewrites their tables with the commit (scripts/figures; a few minutes).
figures: build web fuzz-build
	scripts/with-display scripts/figures

# Lighthouse's four scores for the page as a phone sees it (web/audit.mjs).
web-audit: web
	cd web && node audit.mjs

# Serves the site (build-web/site/ only, web/serve.mjs) on HOST:PORT,
# 127.0.0.1 by default. For a phone on the same network:
# make serve-web HOST=0.0.0.0, then open the printed address.
serve-web: web
	node web/serve.mjs --host $(HOST) --port $(PORT)

# A relocatable copy: PREFIX/bin/crossing-rush with PREFIX/share/crossing-rush,
# and a desktop entry with the game's icon (share/applications, share/icons).
install: build
	scripts/render-icons build/bin/crossing-rush build/icons
	cmake --install build --prefix $(PREFIX)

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

# Line coverage of each reader by the corpus (the campaign's, else the seeds).
fuzz-coverage: deps
	cmake -S . -B build-fuzz-cov -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCR_FUZZ=ON -DCR_FUZZ_COVERAGE=ON -DCR_WINDOW=OFF >/dev/null
	cmake --build build-fuzz-cov --target fuzz -j $(JOBS)
	fuzz/run coverage

clean:
	rm -rf build build-debug build-asan build-fuzz build-fuzz-cov build-web

# Lays out every C++ file of the tree as .clang-format describes.
format:
	@scripts/install-deps format
	# The page's script inside EM_JS is JavaScript, which the formatter would
	# take for C++ (=== becomes == =): those files are left as written.
	git ls-files -z '*.cpp' '*.h' | xargs -0 grep -LZ -e EM_JS -e EM_ASM | xargs -0 clang-format -i
