# The program's icon, drawn at build time by its own graphics library and fonts on the
# simulated PC's page: PNG files for the desktop (installed by the top level) and the
# window's icon as a source (kv_window_icon) that the real backend links.
set(KV_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
# Included from the top level, where the tools' GEN_DIR is not in scope.
set(KV_ICON_SOURCE ${CMAKE_BINARY_DIR}/gen/window_icon.cpp)
set(KV_ICON_SIZES 16 32 48 64 128 256)
set(KV_WINDOW_ICON_SIZE 64)
file(MAKE_DIRECTORY ${KV_ICON_DIR})

add_executable(mkicon ${CMAKE_CURRENT_LIST_DIR}/mkicon.cpp)
target_link_libraries(mkicon PRIVATE
  "$<LINK_GROUP:RESCAN,kv_platform,kv_images,kv_backend_sim>")

set(KV_ICON_FILES)
foreach(n ${KV_ICON_SIZES})
  list(APPEND KV_ICON_FILES ${KV_ICON_DIR}/icon-${n}.png)
endforeach()
# The web page's icons, which its manifest names.
set(KV_WEB_ICONS icon-192.png icon-512.png icon-maskable-512.png)
foreach(name ${KV_WEB_ICONS})
  list(APPEND KV_ICON_FILES ${KV_ICON_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${KV_ICON_FILES} ${KV_ICON_SOURCE}
  COMMAND mkicon ${KV_ICON_DIR} ${KV_ICON_SOURCE} ${KV_WINDOW_ICON_SIZE}
  DEPENDS mkicon
  COMMENT "Drawing the icon")
add_custom_target(icons ALL DEPENDS ${KV_ICON_FILES})
add_library(kv_window_icon STATIC ${KV_ICON_SOURCE})
target_include_directories(kv_window_icon PRIVATE ${CMAKE_SOURCE_DIR}/src)
