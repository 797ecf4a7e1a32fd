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
# tavrel_add_test(NAME SOURCES ... [LIBRARIES ...])
# One test executable with strict warnings, registered with CTest. When
# cross-compiling, CTest prefixes CMAKE_CROSSCOMPILING_EMULATOR (wine), so
# the same tree runs the Windows tests.
function(tavrel_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
    tavrel_strict_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
endfunction()
