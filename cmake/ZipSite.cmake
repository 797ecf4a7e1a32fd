# Zips the built site reproducibly, as RepackZip.cmake does the Windows zips:
# the members sorted, dated SOURCE_DATE_EPOCH in UTC, with no owner or other
# extra fields, and modes 644 whatever the builder's umask.
# A copy is dated, not the build's own files, whose times the build tool goes by.
#   cmake -DSITE=folder -DSTAGE=folder -DPACKAGE=zip -DSOURCE_DATE_EPOCH=seconds -P ZipSite.cmake
if(NOT EXISTS ${SITE}/index.html)
    message(FATAL_ERROR "No site to pack: ${SITE}/index.html is missing; build the web preset first")
endif()
file(REMOVE_RECURSE ${STAGE})
file(COPY ${SITE}/ DESTINATION ${STAGE}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT members)
execute_process(COMMAND touch --no-dereference --date=@${SOURCE_DATE_EPOCH} ${members}
    WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET PACKAGE PARENT_PATH folder)
file(MAKE_DIRECTORY ${folder})
file(REMOVE ${PACKAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -9 -q ${PACKAGE} ${members}
    WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
