# Assembles the static site: copies its files into SITE_DIR, joins the style
# sheets into style.css (the look, then the layout made from the control
# table) and writes the service worker, whose cache name carries the version
# and a hash of every other file, so that any change makes browsers fetch
# the new release.
#   cmake -DSITE_DIR=... -DVERSION=... -DFILES="a;b;..." -DSTYLE_SHEETS="a;b"
#         -DWORKER_TEMPLATE=... -P assemble_site.cmake
file(REMOVE_RECURSE "${SITE_DIR}")
file(MAKE_DIRECTORY "${SITE_DIR}")

set(style "")
foreach(path IN LISTS STYLE_SHEETS)
    file(READ "${path}" sheet)
    string(APPEND style "${sheet}")
endforeach()
file(WRITE "${SITE_DIR}/style.css" "${style}")

set(names "'./'")
set(digests "")
foreach(path IN LISTS FILES ITEMS "${SITE_DIR}/style.css")
    get_filename_component(name "${path}" NAME)
    if(NOT EXISTS "${SITE_DIR}/${name}")
        file(COPY_FILE "${path}" "${SITE_DIR}/${name}")
    endif()
    file(SHA256 "${path}" digest)
    string(APPEND digests "${name} ${digest}\n")
    string(APPEND names ", '${name}'")
endforeach()
string(SHA256 contents "${digests}")
string(SUBSTRING "${contents}" 0 16 contents)

set(TAVREL_SITE_VERSION "${VERSION}-${contents}")
set(TAVREL_SITE_FILES "${names}")
configure_file("${WORKER_TEMPLATE}" "${SITE_DIR}/sw.js" @ONLY)
