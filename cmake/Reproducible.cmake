# The same commit builds to the same bytes wherever it is checked out and
# whenever it is built: one date stands for every date in the packages, and
# no build path or build time reaches the programs or the archives.

# That date is the last commit's time (or the builder's SOURCE_DATE_EPOCH).
# A tarball made by `git archive` has no history, but its files carry that time.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(TAVREL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
elseif(EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND git log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE TAVREL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    # A new commit or checkout moves HEAD's log, and with it the date.
    execute_process(COMMAND git rev-parse --path-format=absolute --git-path logs/HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    if(EXISTS ${head_log})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
    endif()
else()
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt TAVREL_SOURCE_DATE_EPOCH %s UTC)
endif()
# string(TIMESTAMP) and the tools CMake runs from here on read it too.
set(ENV{SOURCE_DATE_EPOCH} ${TAVREL_SOURCE_DATE_EPOCH})

# Source and build paths in file names the compiler keeps (__FILE__, debug
# information) become relative; the build folder is the more specific, so
# it comes last and wins.
add_compile_options(
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

# Qt's resource compiler writes each file's modification time into the
# program, and a fresh checkout's times are the time of the checkout; its
# first format has no times.
set(CMAKE_AUTORCC_OPTIONS --format-version 1)

if(WIN32)
    # The PE header's link time.
    add_link_options(LINKER:--no-insert-timestamp)
endif()
