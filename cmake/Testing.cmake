# GoogleTest as the system has it: Debian's libgtest-dev for a native build,
# or one built for the target under the cross toolchain's root.
find_package(GTest QUIET)
if(NOT GTest_FOUND AND CMAKE_CROSSCOMPILING)
    # Debian packages no GoogleTest for a cross target, but its googletest
    # package holds the sources (src/googletest under a system prefix of the
    # build machine, hence no find root, and /usr named for emscripten, whose
    # only system prefix is /): build them with the cross compiler.
    # Their own warnings are not ours to fix.
    find_path(TAVREL_GOOGLETEST_SOURCE_DIR googletest/include/gtest/gtest.h
        PATHS /usr
        PATH_SUFFIXES src/googletest
        NO_CMAKE_FIND_ROOT_PATH
        DOC "GoogleTest's sources, built for a cross target that has no GoogleTest")
    if(NOT TAVREL_GOOGLETEST_SOURCE_DIR)
        message(FATAL_ERROR "No GoogleTest for the target and no sources to build it: "
            "install Debian's googletest package or set TAVREL_GOOGLETEST_SOURCE_DIR")
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${TAVREL_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
elseif(NOT GTest_FOUND)
    find_package(GTest REQUIRED)
endif()
# tavrel_runs_under_node(TARGET)
# With emscripten, links a command-line program for node rather than the
# browser: a plain CommonJS script that reads and writes the real files,
# grows its memory as needed, and ends with main's status once its output is
# flushed. Elsewhere it does nothing.
function(tavrel_runs_under_node target)
    if(EMSCRIPTEN)
        target_link_options(${target} PRIVATE
            -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
    endif()
endfunction()

# tavrel_add_test(NAME SOURCES ... [LIBRARIES ...])
# One test executable with strict warnings, registered with CTest. When
# cross-compiling, CTest prefixes CMAKE_CROSSCOMPILING_EMULATOR (wine, or
# node for WebAssembly), so the same tree runs the Windows or the web tests.
function(tavrel_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
    tavrel_strict_warnings(${name})
    tavrel_runs_under_node(${name})
    add_test(NAME ${name} COMMAND ${name})
endfunction()
