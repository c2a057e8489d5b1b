#!/bin/sh
# Fails when program code reaches past the device headers (a backend header, a device's inner
# header, SDL, the browser's headers), when SDL or the browser's headers or calls are used outside
# their own backend, when shared platform code includes a backend's header, or when program or
# shared code has a build condition that picks a backend.
# Usage: tools/check-boundary.sh [SOURCE_DIR]   (default: the tree this script is in)
top=${1:-$(dirname "$(readlink -f "$0")")/..}
cd "$top" || exit 2
[ -d src/app ] && [ -d src/platform ] || { echo "check-boundary: $(pwd) holds no source tree"; exit 2; }
status=0
# Program code may include only the device headers at the top of src/platform, never backend.h.
hits=$(grep -rnE '#include *("platform/([^"]*/|backend\.h)|<SDL|<emscripten)' src/app src/settings src/scores src/help src/ui 2>/dev/null)
if [ -n "$hits" ]; then
  echo "program code includes platform internals, SDL or the browser's headers:"; echo "$hits"; status=1
fi
hits=$(grep -rnE '#include *[<"]SDL' src tools --include='*.cpp' --include='*.h' | grep -v '^src/platform/sdl/')
if [ -n "$hits" ]; then
  echo "SDL included outside the real backend:"; echo "$hits"; status=1
fi
hits=$(grep -rnE '#include *[<"]emscripten' src tools --include='*.cpp' --include='*.h' | grep -v '^src/platform/web/')
if [ -n "$hits" ]; then
  echo "the browser's headers included outside the web backend:"; echo "$hits"; status=1
fi
hits=$(grep -rnE '#include *"platform/(sim|sdl|web)/' src/platform --include='*.cpp' --include='*.h' | grep -vE '^src/platform/(sim|sdl|web)/')
if [ -n "$hits" ]; then
  echo "shared platform code includes a backend header:"; echo "$hits"; status=1
fi
# No flag in program code: it is one program whatever the backend, so it tests no build's
# macro at all; shared platform code tests none of a backend's (a backend is chosen at link time).
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)' src/app src/settings src/scores src/help src/ui 2>/dev/null)
if [ -n "$hits" ]; then
  echo "program code has a build condition:"; echo "$hits"; status=1
fi
backend_macros='__EMSCRIPTEN__|EMSCRIPTEN|__wasm|KVELIN_WEB|KVELIN_SDL|KVELIN_SIM|SDL_|__linux__|_WIN32|__APPLE__'
hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*($backend_macros)" src --include='*.cpp' --include='*.h' | grep -vE '^src/platform/(sim|sdl|web)/')
if [ -n "$hits" ]; then
  echo "shared code asks which backend or host it is built for:"; echo "$hits"; status=1
fi
# What one kind of system has is in a file of that system's own (X_windows.cpp, X_posix.cpp):
# Windows's headers nowhere else, and no file of either asks which system it is built for.
hits=$(grep -rnE '#include *<(windows|winsock2|io|dbt|process)\.h>' src tests --include='*.cpp' --include='*.h' |
  grep -vE '^[^:]*_windows(_test)?\.cpp:')
if [ -n "$hits" ]; then
  echo "Windows's headers outside a *_windows.cpp file:"; echo "$hits"; status=1
fi
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__MINGW|_MSC_VER|__linux__|__unix__)' src tests --include='*.cpp' --include='*.h')
if [ -n "$hits" ]; then
  echo "a source asks which system it is built for (a file of that system's own says it):"; echo "$hits"; status=1
fi
# The browser's glue (EM_JS, EM_ASM, emscripten_ calls) belongs to the web backend alone.
hits=$(grep -rnE '\b(EM_JS|EM_ASM[A-Z_]*|emscripten_[a-z_]+)\b' src --include='*.cpp' --include='*.h' | grep -v '^src/platform/web/')
if [ -n "$hits" ]; then
  echo "browser calls outside the web backend:"; echo "$hits"; status=1
fi
# One backend never reaches into another.
for b in sim sdl web; do
  hits=$(grep -rnE '#include *"platform/(sim|sdl|web)/' src/platform/$b 2>/dev/null | grep -v "\"platform/$b/")
  if [ -n "$hits" ]; then
    echo "the $b backend includes another backend's header:"; echo "$hits"; status=1
  fi
done
[ $status -eq 0 ] && echo "platform boundary clean"
exit $status
