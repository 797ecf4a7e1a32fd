# A thin layer over CMake presets: each target configures once, then builds
# or runs through cmake/ctest. Set-up installs the Debian packages missing.

.PHONY: all run test build setup-run setup-web setup-release setup-test clean test-asan fuzz test-fuzz bench deb windows test-windows \
	web serve test-web test-outcomes dist test-reproducible

all: build

setup-run:
	@scripts/setup run

# Hosting the page needs its build only; a release needs Debian's packages
# only, no npm; the tests need everything.
setup-web:
	@scripts/setup web

setup-release:
	@scripts/setup release

setup-test:
	@scripts/setup test

build/default/CMakeCache.txt:
	cmake --preset default

build: build/default/CMakeCache.txt
	cmake --build --preset default

run: setup-run build
	build/default/ui/qt/tavrel

test: setup-test build
	ctest --preset default
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-fuzz
	@$(MAKE) --no-print-directory test-windows
	@$(MAKE) --no-print-directory test-web
	@$(MAKE) --no-print-directory test-outcomes
	@$(MAKE) --no-print-directory test-reproducible

# The standalone Windows programs, cross-built with mingw-w64 for x64
# (preset windows) and x86 (windows-x86): build/<preset>/ui/win32/tavrel.exe,
# and for users tavrel-<version>-win64.zip and -win32.zip (with the readme
# and licence) in dist/.
build/windows/CMakeCache.txt:
	cmake --preset windows

build/windows-x86/CMakeCache.txt:
	cmake --preset windows-x86

windows: setup-release build/windows/CMakeCache.txt build/windows-x86/CMakeCache.txt
	cmake --build --preset windows --target tavrel
	cd build/windows && umask 022 && cpack -G ZIP
	cmake --build --preset windows-x86 --target tavrel
	cd build/windows-x86 && umask 022 && cpack -G ZIP

# The calculation, presenter and window tests, cross-built and run under Wine
# for both.
test-windows: setup-test build/windows/CMakeCache.txt build/windows-x86/CMakeCache.txt
	cmake --build --preset windows
	ctest --preset windows
	cmake --build --preset windows-x86
	ctest --preset windows-x86

# The web page, compiled to WebAssembly with emscripten: the static site in
# build/web/site, and for users tavrel-<version>-web.zip (its files, index.html
# at the root) in dist/. `make serve` serves the site to this machine only.
build/web/CMakeCache.txt:
	cmake --preset web

web: setup-web build/web/CMakeCache.txt
	cmake --build --preset web
	cmake --build --preset web --target web_zip

SERVE_PORT ?= 8000

serve: setup-web build/web/CMakeCache.txt
	cmake --build --preset web
	scripts/serve build/web/site $(SERVE_PORT)

# The calculation, presenter and layout tests under node, the page's tests in
# headless Chromium, and its behaviour in WebKitGTK, WPE WebKit and Firefox ESR.
test-web: setup-test build/web/CMakeCache.txt
	cmake --build --preset web
	ctest --preset web

# The outcomes of the same inputs, byte for byte the same on Linux, Windows
# x64 and x86, WebAssembly and the page's JavaScript fallback, each file
# written afresh in this run.
OUTCOME_PRESETS := default windows windows-x86 web

test-outcomes: setup-test $(OUTCOME_PRESETS:%=build/%/CMakeCache.txt)
	for preset in $(OUTCOME_PRESETS); do \
	  cmake --build --preset $$preset --target outcome_replay || exit; \
	done
	cmake --build --preset web --target outcome_replay_js
	tests/outcomes/same-outcomes build/default/outcomes.txt build/windows/outcomes.txt \
	  build/windows-x86/outcomes.txt build/web/outcomes.txt build/web/outcomes-js.txt

# The unit and window tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails the run.
build/asan/CMakeCache.txt:
	cmake --preset asan

test-asan: setup-test build/asan/CMakeCache.txt
	cmake --build --preset asan
	ctest --preset asan

# FUZZ_SECONDS bounds `make fuzz`; `make test` runs a short pass.
FUZZ_SECONDS ?= 60

build/fuzz/CMakeCache.txt:
	cmake --preset fuzz

fuzz: setup-test build/fuzz/CMakeCache.txt
	cmake --build --preset fuzz
	fuzz/run $(FUZZ_SECONDS)

test-fuzz: setup-test build/fuzz/CMakeCache.txt
	cmake --build --preset fuzz
	fuzz/run 20 --quiet

# Figures, not a pass or fail, so never part of `make test`: the calculation
# against a from_chars/to_chars floor, and the window's start-up and memory
# against a minimal Qt window.
build/bench/CMakeCache.txt:
	cmake --preset bench

bench: setup-test build build/bench/CMakeCache.txt
	cmake --build --preset bench
	bench/run

# The Debian package of the default build, written to dist/.
deb: setup-release build/default/CMakeCache.txt
	cmake --build --preset default --target tavrel
	cd build/default && umask 022 && cpack -G DEB

# Every artifact of this version in dist/: the .deb, the Windows zips, the web
# page's zip, the source of the last commit, and their checksums for
# `sha256sum -c`. CPack
# stages the packages' folders with the builder's umask, so the packing
# targets set the usual one.
VERSION := $(shell sed -n 's/^project.Tavrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

dist: deb windows web
	git -c tar.umask=022 archive --format=tar.gz --prefix=tavrel-$(VERSION)/ --output=dist/tavrel-$(VERSION).tar.gz HEAD
	cd dist && LC_ALL=C sha256sum -- tavrel_$(VERSION)_*.deb tavrel-$(VERSION)-*.zip \
	  tavrel-$(VERSION).tar.gz >SHA256SUMS
	cat dist/SHA256SUMS

# Two builds of the last commit, from fresh clones at different paths, give
# the same bytes.
test-reproducible: setup-test
	tests/package/reproducible

clean:
	rm -rf build
