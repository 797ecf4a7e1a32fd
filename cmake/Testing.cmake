find_package(GTest REQUIRED)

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
