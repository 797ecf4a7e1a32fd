# Run by CPack once it has made the Windows zip: makes it again from the same
# staged folder with Info-ZIP, since CPack's zip records the builder's user and
# group and dates its members in the builder's time zone. The members are
# sorted, dated SOURCE_DATE_EPOCH in UTC, and carry no owner.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    cmake_path(GET package PARENT_PATH folder)
    cmake_path(GET package STEM LAST_ONLY top)
    file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/${top}/*)
    list(SORT members)
    execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${members}
        WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${package})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -9 -q ${package} ${members}
        WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
