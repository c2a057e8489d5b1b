# Joins the page's script files into the one script that follows the module in kvelin.js: one
# scope for all of them, with the event numbers of web_events.h as EVENT.NAME.
# cmake -DOUT=file -DEVENTS=web_events.h -DFILES="a.js;b.js" -P join_page.cmake
file(STRINGS ${EVENTS} lines REGEX "^ *kPage[A-Za-z]+ = [0-9]+,")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "kPage([A-Za-z]+) = ([0-9]+)" _ "${line}")
  string(TOUPPER "${CMAKE_MATCH_1}" name)
  list(APPEND names "${name}: ${CMAKE_MATCH_2}")
endforeach()
list(JOIN names ", " names)
set(text "// The page around the program, joined from src/platform/web/page by the build.\n(function () {\n'use strict';\n")
string(APPEND text "// What the page queues for the program (web_events.h).\nconst EVENT = Object.freeze({ ${names} });\n")
foreach(f IN LISTS FILES)
  file(READ ${f} body)
  # A file written as a module (the game store, which node's tests import) shares the one scope.
  string(REGEX REPLACE "(^|\n)export " "\\1" body "${body}")
  get_filename_component(name ${f} NAME)
  string(APPEND text "\n// ==== ${name} ====\n${body}")
endforeach()
string(APPEND text "})();\n")
file(WRITE ${OUT}.part "${text}")
file(RENAME ${OUT}.part ${OUT})
