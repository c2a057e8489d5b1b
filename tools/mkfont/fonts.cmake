# The nine stroked fonts and the built-in font, made from Debian's Hershey faces at build
# time (kv_images), and the same set with a spoilt Small image (kv_images_badsmall).
set(HERSHEY_DIR /usr/share/hershey-fonts CACHE PATH "Where the Hershey .jhf faces live")

add_executable(mkfont
  ${CMAKE_CURRENT_LIST_DIR}/mkfont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hershey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fitted_marks.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/host/write_beside.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/host/replace_file_posix.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/dos/cp852.cpp)
target_include_directories(mkfont PRIVATE ${CMAKE_SOURCE_DIR}/src)

# internal name : symbol : Hershey face it is made from
set(KV_FONTS
  "TRIP:TriplexFontImage:rowmant"
  "LITT:SmallFontImage:rowmans"
  "SANS:SansSerifFontImage:futuram"
  "GOTH:GothicFontImage:gothiceng"
  "SCRI:ScriptFontImage:scripts"
  "SIMP:SimplexFontImage:rowmans"
  "TSCR:TriplexScriptFontImage:scriptc"
  "LCOM:LcomFontImage:timesi"
  "EURO:EuroFontImage:timesr"
  "DFLT:DefaultFontImage:rowmans")

set(KV_FONT_SOURCES)
set(KV_FONT_SOURCES_BADSMALL)
foreach(entry ${KV_FONTS})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 fname)
  list(GET entry 1 fsymbol)
  list(GET entry 2 fface)
  set(out ${GEN_DIR}/font_${fname}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND mkfont ${fname} ${HERSHEY_DIR} ${out} ${fsymbol}
    DEPENDS mkfont ${HERSHEY_DIR}/${fface}.jhf
    COMMENT "Making the ${fname} font from ${fface}")
  list(APPEND KV_FONT_SOURCES ${out})
  if(fname STREQUAL "LITT")
    set(bad ${GEN_DIR}/font_${fname}_bad.cpp)
    add_custom_command(OUTPUT ${bad}
      COMMAND mkfont ${fname} ${HERSHEY_DIR} ${bad} ${fsymbol} --corrupt
      DEPENDS mkfont ${HERSHEY_DIR}/${fface}.jhf
      COMMENT "Making a spoilt ${fname} font")
    list(APPEND KV_FONT_SOURCES_BADSMALL ${bad})
  else()
    list(APPEND KV_FONT_SOURCES_BADSMALL ${out})
  endif()
endforeach()

add_library(kv_images STATIC ${KV_FONT_SOURCES})
target_include_directories(kv_images PUBLIC ${CMAKE_SOURCE_DIR}/src)
add_library(kv_images_badsmall STATIC ${KV_FONT_SOURCES_BADSMALL})
target_include_directories(kv_images_badsmall PUBLIC ${CMAKE_SOURCE_DIR}/src)
# The two sets share nine generated sources; made by kv_images first, so that a parallel
# build never runs the same rule twice at once.
add_dependencies(kv_images_badsmall kv_images)
