# Writes the site's service worker: its cache named by a hash of every file it caches, so that
# each build with a change anywhere is a cache of its own.
# cmake -DTEMPLATE=service_worker.js -DOUT=site/sw.js -DSITE=site "-DFILES=index.html;kvelin.js" -P make_worker.cmake
set(sums "")
set(quoted "")
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND sums "${name} ${sum}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN quoted ", " quoted)
file(READ ${TEMPLATE} text)
string(REPLACE "@CACHE_NAME@" "kvelin-site-${version}" text "${text}")
string(REPLACE "@SITE_FILES@" "${quoted}" text "${text}")
file(WRITE ${OUT}.part "${text}")
file(RENAME ${OUT}.part ${OUT})
