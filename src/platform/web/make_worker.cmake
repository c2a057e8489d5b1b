# Writes the site's service worker: its cache named by a hash of every file it caches, so that
# each build with a change anywhere is a cache of its own, and each file's own hash, which the
# worker holds what the server sends against before it takes any of it.
# cmake -DTEMPLATE=service_worker.js -DOUT=site/sw.js -DSITE=site "-DFILES=index.html;kvelin.js" -P make_worker.cmake
set(sums "")
set(quoted "")
set(hashes "")
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND sums "${name} ${sum}\n")
  list(APPEND quoted "'${name}'")
  list(APPEND hashes "'${name}': '${sum}'")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN quoted ", " quoted)
list(JOIN hashes ", " hashes)
file(READ ${TEMPLATE} text)
string(REPLACE "@CACHE_NAME@" "kvelin-site-${version}" text "${text}")
string(REPLACE "@SITE_FILES@" "${quoted}" text "${text}")
string(REPLACE "@SITE_SUMS@" "${hashes}" text "${text}")
file(WRITE ${OUT}.part "${text}")
file(RENAME ${OUT}.part ${OUT})
