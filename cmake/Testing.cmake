if(CMAKE_CROSSCOMPILING)
    # No GoogleTest is packaged for the target: build Debian's sources with
    # the cross compiler. Its own warnings are not ours to fix.
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
else()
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
