# The download: Kvelinada-<version>-win64.zip with kvelin.exe, its data, a CR LF read-me and the
# licences of what the exe carries (SDL2, libpng, zlib, the mingw-w64 runtime).
# Shipped without its symbols: the download is what a player waits for.
set_target_properties(kvelin PROPERTIES LINK_FLAGS -s)
set(KV_ZIP_NAME Kvelinada-${PROJECT_VERSION}-win64)
set(KV_ZIP_DIR ${CMAKE_BINARY_DIR}/package/${KV_ZIP_NAME})
set(KV_ZIP ${CMAKE_BINARY_DIR}/${KV_ZIP_NAME}.zip)
set(KV_LICENCES ${KVELIN_WINDOWS_DEPS}/licences)
add_custom_command(OUTPUT ${KV_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_ZIP_DIR}/licence
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kvelin> ${GAME_DIR}/HELP.TXT ${GAME_DIR}/credits.tex ${KV_ZIP_DIR}/
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/tools/windows/CTIMNE.TXT -DOUT=${KV_ZIP_DIR}/CTIMNE.TXT
          -P ${CMAKE_SOURCE_DIR}/tools/windows/crlf.cmake
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KV_LICENCES} ${KV_ZIP_DIR}/licence
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package ${CMAKE_COMMAND} -E tar cf ${KV_ZIP} --format=zip ${KV_ZIP_NAME}
  DEPENDS kvelin game_data ${CMAKE_SOURCE_DIR}/tools/windows/CTIMNE.TXT
  COMMENT "Packing ${KV_ZIP_NAME}.zip")
add_custom_target(windows_zip ALL DEPENDS ${KV_ZIP})
