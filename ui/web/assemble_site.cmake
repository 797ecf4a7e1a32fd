# Assembles the static site: copies its files into SITE_DIR and writes the
# service worker, whose cache name carries the version and a hash of every
# other file, so that any change makes browsers fetch the new release.
#   cmake -DSITE_DIR=... -DVERSION=... -DFILES="a;b;..." -DWORKER_TEMPLATE=... -P assemble_site.cmake
file(REMOVE_RECURSE "${SITE_DIR}")
file(MAKE_DIRECTORY "${SITE_DIR}")

set(names "'./'")
set(digests "")
foreach(path IN LISTS FILES)
    get_filename_component(name "${path}" NAME)
    file(COPY_FILE "${path}" "${SITE_DIR}/${name}")
    file(SHA256 "${path}" digest)
    string(APPEND digests "${name} ${digest}\n")
    string(APPEND names ", '${name}'")
endforeach()
string(SHA256 contents "${digests}")
string(SUBSTRING "${contents}" 0 16 contents)

set(TAVREL_SITE_VERSION "${VERSION}-${contents}")
set(TAVREL_SITE_FILES "${names}")
configure_file("${WORKER_TEMPLATE}" "${SITE_DIR}/sw.js" @ONLY)
