# The web page's build (under emscripten): the program, the shared platform and the web backend.
# The build-time tools run on the host: a native build (KVELIN_HOST_BUILD) has made the font and
# console-font sources and the CP852 data files, and this build compiles and copies what it made.
set(KVELIN_HOST_BUILD "" CACHE PATH "The native build whose tools made the generated sources")
if(NOT KVELIN_HOST_BUILD OR NOT EXISTS ${KVELIN_HOST_BUILD}/gen/console_font.cpp)
  message(FATAL_ERROR "The web build needs a native build's generated sources: -DKVELIN_HOST_BUILD=DIR (make web makes one)")
endif()
set(HOST_GEN ${KVELIN_HOST_BUILD}/gen)
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${SITE_DIR})

# kv_program and kv_platform come from the top level, as in every build.

# The fonts and the console font, as the host's tools made them.
file(GLOB IMAGE_SOURCES ${HOST_GEN}/font_*.cpp)
list(FILTER IMAGE_SOURCES EXCLUDE REGEX "_bad\\.cpp$")
kv_library(kv_images ${IMAGE_SOURCES})
kv_library(kv_confont ${HOST_GEN}/console_font.cpp)
target_link_libraries(kv_platform PUBLIC kv_confont)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX "(web_main|web_area_placement)\\.cpp$")
kv_library(kv_backend_web ${WEB_SOURCES})

set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/web/page)
# The page's script: its modules (page/*.js, boot.js the entry) laid out with the facts that the
# backend's headers give them (stage_page.cmake), then bundled by esbuild into the one script
# that follows the module in kvelin.js, in a scope of its own.
include(${CMAKE_SOURCE_DIR}/src/platform/web/page_modules.cmake)
kv_stage_page(${CMAKE_BINARY_DIR}/page PAGE_STAGED)
# Where the picture lies is the window's rule (src/platform/display), compiled into a module of its
# own (no runtime, one page of memory) that the page's script carries as a module beside the
# others (area_placement.js, which picture.js imports) and compiles as it starts: the canvas has
# its place before the program has come.
add_executable(area_placement src/platform/display/area_placement.cpp src/platform/web/web_area_placement.cpp)
target_include_directories(area_placement PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(area_placement PRIVATE -O2 -flto -fno-exceptions -fno-rtti)
target_link_options(area_placement PRIVATE -O2 -flto --no-entry -sSTANDALONE_WASM -sTOTAL_STACK=1024
  -sINITIAL_MEMORY=65536 -sSUPPORT_ERRNO=0 "-sEXPORTED_FUNCTIONS=[]")
set_target_properties(area_placement PROPERTIES SUFFIX ".wasm")
# Only its function and its memory are kept of what the linker exports (binaryen's metadce drops
# the stack's helpers and the table, which the page never calls): 329 bytes, not 481.
find_program(WASM_METADCE wasm-metadce REQUIRED)
find_program(NODE_EXECUTABLE node REQUIRED)
set(AREA_PLACEMENT_ROOTS ${CMAKE_BINARY_DIR}/area_placement_roots.json)
file(WRITE ${AREA_PLACEMENT_ROOTS} "[{\"name\": \"place\", \"export\": \"place\", \"root\": true},
 {\"name\": \"memory\", \"export\": \"memory\", \"root\": true}]\n")
set(AREA_PLACEMENT_JS ${CMAKE_BINARY_DIR}/page/area_placement.js)
add_custom_command(OUTPUT ${AREA_PLACEMENT_JS}
  # In a fresh build the modules' folder may not be laid out yet when this runs.
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/page
  COMMAND ${WASM_METADCE} $<TARGET_FILE:area_placement> --graph-file ${AREA_PLACEMENT_ROOTS}
          -o ${CMAKE_BINARY_DIR}/area_placement.kept.wasm
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/src/platform/web/embed_wasm.cjs ${CMAKE_BINARY_DIR}/area_placement.kept.wasm
          ${AREA_PLACEMENT_JS} AREA_PLACEMENT_WASM
          "Where the picture lies in an area of device pixels: src/platform/display/area_placement.cpp, compiled by the build."
  DEPENDS area_placement ${CMAKE_SOURCE_DIR}/src/platform/web/embed_wasm.cjs
  COMMENT "Page script: the picture's placement" VERBATIM)
set(PAGE_SCRIPT ${CMAKE_BINARY_DIR}/kvelin-page.js)
find_program(ESBUILD_EXECUTABLE esbuild REQUIRED)
add_custom_command(OUTPUT ${PAGE_SCRIPT}
  COMMAND ${ESBUILD_EXECUTABLE} ${CMAKE_BINARY_DIR}/page/boot.js --bundle --format=esm --target=es2020
          --log-level=warning "--banner:js=(function () {'use strict';" "--footer:js=})();" --outfile=${PAGE_SCRIPT}
  DEPENDS ${PAGE_STAGED} ${AREA_PLACEMENT_JS}
  COMMENT "Page script: kvelin-page.js" VERBATIM)
# The script of the page's head, which asks for the program and the lock as the page is read:
# bundled and minified apart, and written into index.html.
set(PAGE_HEAD_SCRIPT ${CMAKE_BINARY_DIR}/page-head.js)
add_custom_command(OUTPUT ${PAGE_HEAD_SCRIPT}
  COMMAND ${ESBUILD_EXECUTABLE} ${CMAKE_BINARY_DIR}/page/page_head.js --bundle --format=iife --minify --target=es2020
          --log-level=warning --outfile=${PAGE_HEAD_SCRIPT}
  DEPENDS ${PAGE_STAGED}
  COMMENT "Page script: page-head.js" VERBATIM)
add_custom_target(page_script DEPENDS ${PAGE_SCRIPT} ${PAGE_HEAD_SCRIPT})
add_executable(kvelin src/platform/web/web_main.cpp)
# wasm-ld finds symbols in any archive of the line, whatever the order.
target_link_libraries(kvelin PRIVATE
  kv_program kv_images kv_platform kv_backend_web)
set_target_properties(kvelin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR} SUFFIX ".js")
# The page comes over the network: the program's own code, the fonts and the backend are built
# for size, the shared platform (the drawing, the text and the frames that every key's answer
# runs through) for speed, and the whole is optimised as one program at the link; the program
# uses no run-time type information. kvelin.wasm is 117 KB gzipped, against 138 KB at -O3, and a
# key's frame takes the program as long as at -O3 (all of it for size: 109 KB, and twice as long).
foreach(target kv_program kv_images kv_confont kv_backend_web kvelin)
  target_compile_options(${target} PRIVATE -Oz -flto -fno-rtti)
endforeach()
target_compile_options(kv_platform PRIVATE -O2 -flto -fno-rtti)
# What a screen reader is told runs when the screen has changed, not per pixel: built for size.
file(GLOB READER_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/reader/*.cpp)
set_source_files_properties(${READER_SOURCES} TARGET_DIRECTORY kv_platform PROPERTIES COMPILE_OPTIONS -Oz)
target_link_options(kvelin PRIVATE -O2 -flto)
# The program's waits unwind to the browser (ASYNCIFY); each start is a fresh instance of the
# module, so that a restart begins with every global at zero; the page's own code follows the
# module's in kvelin.js.
target_link_options(kvelin PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=[kv_sleep,kv_turn,kv_halt,kv_storage_open,kv_storage_save]"
  -sMODULARIZE -sEXPORT_NAME=createKvelin -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=16777216 -sMAXIMUM_MEMORY=268435456
  -sEXPORTED_RUNTIME_METHODS=FS -sFILESYSTEM=1
  --extern-post-js ${PAGE_SCRIPT})
set_property(TARGET kvelin APPEND PROPERTY LINK_DEPENDS ${PAGE_SCRIPT})
add_dependencies(kvelin page_script)
# The script as sent: minified, the glue and the page's script alike (about 40 % fewer bytes gzipped).
find_program(NODE_EXECUTABLE node REQUIRED)
add_custom_command(TARGET kvelin POST_BUILD
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/src/platform/web/minify_js.cjs ${SITE_DIR}/kvelin.js
  COMMENT "Site: kvelin.js minified" VERBATIM)

# What makes the page an app: its manifest and the icons that the host's mkicon drew.
set(APP_SITE_FILES "${WEB_PAGE_DIR}/manifest.webmanifest:manifest.webmanifest"
    "${KVELIN_HOST_BUILD}/icons/icon-192.png:icon-192.png" "${KVELIN_HOST_BUILD}/icons/icon-512.png:icon-512.png"
    "${KVELIN_HOST_BUILD}/icons/icon-maskable-512.png:icon-maskable-512.png")
# The rest of the site: the page and the data files that the game directory gets on first use.
set(SITE_FILES)
foreach(pair "${KVELIN_HOST_BUILD}/game/HELP.TXT:HELP.TXT"
             "${KVELIN_HOST_BUILD}/game/credits.tex:credits.tex"
             "${KVELIN_HOST_BUILD}/icons/icon-32.png:icon-32.png"
             "${KVELIN_HOST_BUILD}/icons/icon-256.png:icon-256.png" ${APP_SITE_FILES})
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 src)
  list(GET pair 1 dst)
  add_custom_command(OUTPUT ${SITE_DIR}/${dst}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${SITE_DIR}/${dst}
    DEPENDS ${src} COMMENT "Site: ${dst}")
  list(APPEND SITE_FILES ${SITE_DIR}/${dst})
endforeach()
# The page carries the program's size, for its loading bar (a server that compresses it sends
# another length), and the script of its head.
add_custom_command(OUTPUT ${SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -DIN=${WEB_PAGE_DIR}/index.html -DOUT=${SITE_DIR}/index.html
          -DWASM=${SITE_DIR}/kvelin.wasm -DHEAD=${PAGE_HEAD_SCRIPT} -P ${CMAKE_SOURCE_DIR}/src/platform/web/site_page.cmake
  DEPENDS ${WEB_PAGE_DIR}/index.html kvelin ${PAGE_HEAD_SCRIPT} ${CMAKE_SOURCE_DIR}/src/platform/web/site_page.cmake
  COMMENT "Site: index.html")
list(APPEND SITE_FILES ${SITE_DIR}/index.html)
# The service worker caches every file of the site, under a name that their contents make.
set(SITE_CACHED kvelin.js kvelin.wasm)
foreach(file ${SITE_FILES})
  get_filename_component(name ${file} NAME)
  list(APPEND SITE_CACHED ${name})
endforeach()
add_custom_command(OUTPUT ${SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${WEB_PAGE_DIR}/service_worker.js -DOUT=${SITE_DIR}/sw.js
          -DSITE=${SITE_DIR} "-DFILES=${SITE_CACHED}" -P ${CMAKE_SOURCE_DIR}/src/platform/web/make_worker.cmake
  DEPENDS ${SITE_FILES} kvelin ${SITE_DIR}/kvelin.js ${WEB_PAGE_DIR}/service_worker.js
          ${CMAKE_SOURCE_DIR}/src/platform/web/make_worker.cmake
  COMMENT "Site: sw.js" VERBATIM)
list(APPEND SITE_FILES ${SITE_DIR}/sw.js)
# Beside every file its gzipped copy, for servers that send those as they are (not the icons,
# which are compressed already).
set(SITE_GZ)
set(SITE_TEXT ${SITE_FILES} ${SITE_DIR}/kvelin.js ${SITE_DIR}/kvelin.wasm)
list(FILTER SITE_TEXT EXCLUDE REGEX "\\.png$")
foreach(f ${SITE_TEXT})
  add_custom_command(OUTPUT ${f}.gz
    COMMAND gzip -9 -n -k -f ${f}
    DEPENDS ${f} kvelin COMMENT "Site: gzipped ${f}")
  list(APPEND SITE_GZ ${f}.gz)
endforeach()
add_custom_target(site ALL DEPENDS ${SITE_FILES} ${SITE_GZ})
add_dependencies(site kvelin)
