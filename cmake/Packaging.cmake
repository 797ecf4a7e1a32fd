# Installs Tavrel and packs it: a Debian package on Linux, a zip on Windows.
# CPack copies the CPACK_* variables when it is included, so all are set first.

include(GNUInstallDirs)

set(TAVREL_CONTACT_EMAIL tavrel@users.noreply.github.com)
# The release's date, for the changelog, the manual page and the AppStream
# release, is the date every build of this commit agrees on (Reproducible.cmake).
string(TIMESTAMP TAVREL_RELEASE_DATE %Y-%m-%d UTC)
string(TIMESTAMP TAVREL_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(TAVREL_SCREENSHOT_URL ${PROJECT_HOMEPAGE_URL}/raw/main/docs)

set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VENDOR "The Tavrel developers")
set(CPACK_PACKAGE_CONTACT "The Tavrel developers <${TAVREL_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "partition size calculator for FAT32 and NTFS")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavrel tells you how many megabytes to enter when you create a partition,
so that the new drive shows as a whole number of gigabytes: 100 GB on NTFS
needs 102407 MB. It takes sizes in GB (or TB for NTFS) and refuses sizes
beyond the file system's limit. Its window is in Simplified Chinese.")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_STRIP_FILES ON)
# Every file in the packages is dated the release's date (CPack reads
# SOURCE_DATE_EPOCH from its environment).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackSourceDate.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE}
    CONTENT "set(ENV{SOURCE_DATE_EPOCH} ${TAVREL_SOURCE_DATE_EPOCH})\n")

if(WIN32)
    # A zip to unpack anywhere: the exe with its readme and licence, as Notepad opens them.
    install(TARGETS tavrel RUNTIME DESTINATION .)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

    set(CPACK_GENERATOR ZIP)
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/RepackZip.cmake)
    # win32 for the x86 program, which runs on every Windows; win64 for x64.
    math(EXPR windowsBits "${CMAKE_SIZEOF_VOID_P} * 8")
    set(CPACK_PACKAGE_FILE_NAME tavrel-${PROJECT_VERSION}-win${windowsBits})
else()
    install(TARGETS tavrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/tavrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${TAVREL_APP_ID}.desktop)
    foreach(size 16 32 48 256)
        install(FILES ${PROJECT_SOURCE_DIR}/resources/icon/tavrel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tavrel.png)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icon/tavrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

    set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${TAVREL_APP_ID}.metainfo.xml)
    configure_file(${PROJECT_SOURCE_DIR}/resources/linux/tavrel.metainfo.xml.in ${metainfo} @ONLY)
    install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # Debian wants a manual page for every program in bin/, compressed without a time stamp.
    set(manual_page ${CMAKE_CURRENT_BINARY_DIR}/tavrel.1)
    configure_file(${PROJECT_SOURCE_DIR}/resources/linux/tavrel.1.in ${manual_page} @ONLY)
    execute_process(COMMAND gzip -9 --no-name --keep --force ${manual_page}
        COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${manual_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

    # Debian wants the licence as a machine-readable copyright file and a
    # compressed changelog, both in the package's doc folder.
    set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
    string(FIND "${licence}" "Permission" terms_start)
    string(SUBSTRING "${licence}" ${terms_start} -1 terms)
    string(STRIP "${terms}" terms)
    string(REPLACE "\n\n" "\n.\n" terms "${terms}")
    string(REPLACE "\n" "\n " TAVREL_LICENSE_PARAGRAPHS " ${terms}")
    configure_file(${PROJECT_SOURCE_DIR}/resources/debian/copyright.in
        ${debian_dir}/copyright @ONLY)

    configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in
        ${debian_dir}/changelog @ONLY)
    execute_process(COMMAND gzip -9 --no-name --keep --force ${debian_dir}/changelog
        COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrel)

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The window's texts are Chinese; without a CJK font they show as boxes.
    # Qt's own texts, such as the OK button, come from Qt's Simplified Chinese
    # translation.
    # On a Wayland desktop whose compositor draws title bars, the window is a
    # native Wayland one through Qt's Wayland plugin.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n, qt6-wayland")
endif()

include(CPack)
