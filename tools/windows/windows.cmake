# What the Windows build (cross-built with mingw-w64, tools/windows/mingw-w64.cmake) has of its
# own: its libraries, static, with no DLL beside the exe, and the exe's resources. The build-time
# tools run on the host: a native build (KVELIN_HOST_BUILD) has made the fonts, the console font,
# the icon and the CP852 data files, and this build compiles and copies what it made. The top
# level builds the program, the simulated PC and the tests from them, as on Linux.
set(KVELIN_HOST_BUILD "" CACHE PATH "The native build whose tools made the generated sources")
if(NOT KVELIN_HOST_BUILD OR NOT EXISTS ${KVELIN_HOST_BUILD}/gen/console_font.cpp)
  message(FATAL_ERROR "The Windows build needs a native build's generated sources: -DKVELIN_HOST_BUILD=DIR (make windows makes one)")
endif()
set(HOST_GEN ${KVELIN_HOST_BUILD}/gen)

find_package(SDL2 REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)
target_link_libraries(kv_platform PUBLIC PNG::PNG ZLIB::ZLIB)
# Everything static, the C and C++ runtimes and winpthreads too; files, console and standard
# streams binary from the start (binmode.o), as the DOS files are byte for byte.
add_link_options(-static -static-libgcc -static-libstdc++ ${CMAKE_SYSROOT}/usr/x86_64-w64-mingw32/lib/binmode.o)

file(GLOB IMAGE_SOURCES ${HOST_GEN}/font_*.cpp)
set(IMAGE_SOURCES_BADSMALL ${IMAGE_SOURCES})
list(FILTER IMAGE_SOURCES EXCLUDE REGEX "_bad\\.cpp$")
list(FILTER IMAGE_SOURCES_BADSMALL EXCLUDE REGEX "font_LITT\\.cpp$")
kv_library(kv_images ${IMAGE_SOURCES})
kv_library(kv_images_badsmall ${IMAGE_SOURCES_BADSMALL})
kv_library(kv_confont ${HOST_GEN}/console_font.cpp)
target_link_libraries(kv_platform PUBLIC kv_confont)
kv_library(kv_window_icon ${HOST_GEN}/window_icon.cpp)

# The data files as the host's tools wrote them.
set(GAME_DATA_FILES)
foreach(name HELP.TXT credits.tex)
  add_custom_command(OUTPUT ${GAME_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${KVELIN_HOST_BUILD}/game/${name} ${GAME_DIR}/${name}
    DEPENDS ${KVELIN_HOST_BUILD}/game/${name})
  list(APPEND GAME_DATA_FILES ${GAME_DIR}/${name})
endforeach()
add_custom_target(game_data ALL DEPENDS ${GAME_DATA_FILES})

# The SDL2 that was built for this build, static, with its WinMain.
set(KV_SDL_LIBRARY SDL2::SDL2-static)
set(KV_SDL_MAIN SDL2::SDL2main)

# The icon at every size the host drew, the version information and the manifest (DPI-aware,
# per monitor) in the exe.
set(KV_ICO ${CMAKE_BINARY_DIR}/kvelin.ico)
set(KV_ICON_PNGS)
foreach(n 16 32 48 64 128 256)
  list(APPEND KV_ICON_PNGS ${KVELIN_HOST_BUILD}/icons/icon-${n}.png)
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${KV_ICO}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/windows/png_to_ico.py ${KV_ICO} ${KV_ICON_PNGS}
  DEPENDS ${KV_ICON_PNGS} ${CMAKE_SOURCE_DIR}/tools/windows/png_to_ico.py)
set(KV_MANIFEST ${CMAKE_SOURCE_DIR}/tools/windows/kvelin.manifest)
configure_file(tools/windows/kvelin.rc.in ${CMAKE_BINARY_DIR}/kvelin.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/kvelin.rc PROPERTIES OBJECT_DEPENDS "${KV_ICO};${KV_MANIFEST}")

# A window program (no console of its own) with those resources.
set(KV_EXE_KIND WIN32)
set(KV_EXE_SOURCES ${CMAKE_BINARY_DIR}/kvelin.rc)
