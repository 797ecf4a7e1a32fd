# A thin layer over CMake presets: each target configures once, then builds
# or runs through cmake/ctest. Set-up installs the Debian packages missing.

.PHONY: all run test build setup-run setup-test clean

all: build

setup-run:
	@scripts/setup run

setup-test:
	@scripts/setup test

build/default/CMakeCache.txt:
	cmake --preset default

build: build/default/CMakeCache.txt
	cmake --build --preset default

run: setup-run build
	@echo "The window arrives with the next change; the calculation library is built in build/default/calc."

test: setup-test build
	ctest --preset default

clean:
	rm -rf build
