# The windowed text screen's 8 x 16 font: a Debian console font converted into a CP852 glyph table (kv_confont).
find_package(ZLIB REQUIRED)

set(KV_CONSOLE_FONT /usr/share/consolefonts/Lat2-VGA16.psf.gz CACHE FILEPATH
  "The 8 x 16 PSF console font that the windowed text screen is made from")

add_executable(confont ${CMAKE_CURRENT_LIST_DIR}/confont.cpp ${CMAKE_SOURCE_DIR}/src/platform/host/write_beside.cpp ${CMAKE_SOURCE_DIR}/src/platform/host/replace_file_posix.cpp)
target_include_directories(confont PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(confont PRIVATE ZLIB::ZLIB)

add_custom_command(OUTPUT ${GEN_DIR}/console_font.cpp
  COMMAND confont ${KV_CONSOLE_FONT} ${GEN_DIR}/console_font.cpp
  DEPENDS confont ${KV_CONSOLE_FONT}
  COMMENT "Converting the console font")
add_library(kv_confont STATIC ${GEN_DIR}/console_font.cpp)
target_include_directories(kv_confont PRIVATE ${CMAKE_SOURCE_DIR}/src)
