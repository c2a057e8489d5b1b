# Writes the site's index.html with the program's size in it, for the page's loading bar.
# cmake -DIN=index.html -DOUT=site/index.html -DWASM=site/kvelin.wasm -P site_page.cmake
file(SIZE ${WASM} bytes)
file(READ ${IN} page)
string(REPLACE "@KVELIN_WASM_BYTES@" "${bytes}" page "${page}")
file(WRITE ${OUT}.part "${page}")
file(RENAME ${OUT}.part ${OUT})
