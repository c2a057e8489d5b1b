#!/bin/sh
# The boundary check catches each kind of breach: a copy of the source tree with one planted
# breach at a time must fail, naming the file; the clean copy must pass.
set -u
. "$(dirname "$0")/planted_tree.sh"

# FILE (under the tree) gets LINE appended; the check must fail and name FILE.
expect_caught() {
  what=$1 file=$2 line=$3
  fresh
  printf '%s\n' "$line" >> "$work/tree/$file"
  if out=$("$work/tree/tools/check-boundary.sh" "$work/tree" 2>&1); then
    echo "FAIL: not caught: $what ($file: $line)"; status=1
  elif ! printf '%s' "$out" | grep -q "$file"; then
    echo "FAIL: caught but not named: $what ($out)"; status=1
  else
    echo "ok: caught $what"
  fi
}

fresh
if ! "$work/tree/tools/check-boundary.sh" "$work/tree" >/dev/null 2>&1; then
  echo "FAIL: the clean tree does not pass"; status=1
fi

expect_caught "a backend header in program code" src/ui/credits.cpp '#include "platform/web/web_backend.h"'
expect_caught "backend.h in program code" src/app/main_cycle.cpp '#include "platform/backend.h"'
expect_caught "the browser's header in program code" src/settings/settings_file.cpp '#include <emscripten.h>'
expect_caught "the browser's header in shared platform code" src/platform/machine/pacing.cpp '#include <emscripten/heap.h>'
expect_caught "SDL outside the real backend" src/platform/web/web_input.cpp '#include <SDL.h>'
expect_caught "a flag in program code" src/ui/credits.cpp '#ifdef __EMSCRIPTEN__'
expect_caught "any build condition in program code" src/help/help_viewer.cpp '#if 0'
expect_caught "a backend's macro in shared platform code" src/platform/dos/dosfiles_table.cpp '#if defined(__EMSCRIPTEN__)'
expect_caught "a browser call in shared platform code" src/platform/machine/pacing.cpp 'static double t = emscripten_get_now();'
expect_caught "EM_JS outside the web backend" src/platform/sound/speaker.cpp 'EM_JS(void, f, (), {});'
expect_caught "shared code including a backend" src/platform/graph/graph_modes.cpp '#include "platform/sim/sim.h"'
expect_caught "one backend reaching into another" src/platform/web/web_devices.cpp '#include "platform/sdl/sdl_backend.h"'
expect_caught "Windows's header in a shared file" src/platform/dos/dosfiles_text.cpp '#include <windows.h>'
expect_caught "a system's macro in a backend" src/platform/sdl/sdl_machine.cpp '#ifdef _WIN32'
exit $status
