# Builds for WebAssembly with the emscripten whose em++ is on the PATH
# (Debian's emscripten package, or an emsdk): its own toolchain file lies in
# its folder, wherever that was installed. What it builds runs under node.
find_program(TAVREL_EMXX em++ REQUIRED DOC "emscripten's C++ compiler")
file(REAL_PATH ${TAVREL_EMXX} emxx)
cmake_path(GET emxx PARENT_PATH emscriptenRoot)

# Node 20 fetches the .wasm by URL unless told not to, and a file path is no URL.
find_program(TAVREL_NODE NAMES node nodejs REQUIRED DOC "node, which runs the tests")
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVREL_NODE} --no-experimental-fetch)

include(${emscriptenRoot}/cmake/Modules/Platform/Emscripten.cmake)

# em++ links through scripts that need Debian's node-acorn, in a folder that
# Debian's node searches and another node may not (an emsdk brings its own).
find_path(TAVREL_NODE_MODULES acorn/package.json
    PATHS /usr/share/nodejs /usr/lib/nodejs NO_CMAKE_FIND_ROOT_PATH
    DOC "the node modules folder that holds acorn")
if(TAVREL_NODE_MODULES)
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TAVREL_NODE_MODULES})
endif()
