# The web page for users: the site folder's files in
# dist/tavrel-<version>-web.zip, index.html at its root, so that unzipping it
# anywhere a static server serves is the whole installation.
set(TAVREL_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(TAVREL_WEB_ZIP ${PROJECT_SOURCE_DIR}/dist/tavrel-${PROJECT_VERSION}-web.zip)

add_custom_target(web_zip
    COMMAND ${CMAKE_COMMAND} -DSITE=${TAVREL_SITE_DIR} -DSTAGE=${CMAKE_BINARY_DIR}/site-zip
        -DPACKAGE=${TAVREL_WEB_ZIP} -DSOURCE_DATE_EPOCH=${TAVREL_SOURCE_DATE_EPOCH}
        -P ${PROJECT_SOURCE_DIR}/cmake/ZipSite.cmake
    COMMENT "Packing the site into ${TAVREL_WEB_ZIP}"
    VERBATIM)
