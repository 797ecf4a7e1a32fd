# Every target of ours compiles with the same strict warnings; presets turn
# them into errors with CMAKE_COMPILE_WARNING_AS_ERROR.
function(tavrel_strict_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
