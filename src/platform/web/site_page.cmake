# Writes the site's index.html with the program's size in it, for the page's loading bar, and the script of its head, its comments left out.
# cmake -DIN=index.html -DOUT=site/index.html -DWASM=site/kvelin.wasm -DHEAD=page-head.js -P site_page.cmake
file(SIZE ${WASM} bytes)
file(READ ${IN} page)
string(REPLACE "@KVELIN_WASM_BYTES@" "${bytes}" page "${page}")
# As sent: without the comments of its style and markup, or the indentation of its lines (the
# page's first picture comes with fewer bytes).
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" page "${page}")
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" page "${page}")
string(REGEX REPLACE "\n[ \t]+" "\n" page "${page}")
string(REGEX REPLACE "\n\n+" "\n" page "${page}")
# The head's script goes in as the bundler wrote it, after the markup is made small.
file(READ ${HEAD} head)
string(STRIP "${head}" head)
string(REPLACE "@KVELIN_HEAD_SCRIPT@" "${head}" page "${page}")
file(WRITE ${OUT}.part "${page}")
file(RENAME ${OUT}.part ${OUT})
