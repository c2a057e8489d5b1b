#!/bin/sh
# The Windows build as a player meets it, under Wine: the zip's contents, the zip unpacked into a
# folder whose path has spaces and Czech letters, kvelin.exe there (--version, a second start
# refused), and the window scenarios named against that kvelin.exe under Xvfb, each screen, tone
# and file against the native simulated PC's. Wine's prefix is the caller's (WINEPREFIX).
#   tests/windows/run.sh WINDOWS_BUILD SCENARIO...     (SCENARIO: a name of tests/real/NAME_test.sh)
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
windows=$(cd "$1" && pwd)
shift
host=$windows/host
realcheck=$host/tests/realcheck
work=$(mktemp -d /tmp/kvelin-windows-XXXXXX)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # check WHAT COMMAND...: one counted check
  what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    passed=$((passed + 1))
  else
    echo "FAIL: $what"
    failed=$((failed + 1))
  fi
}

zip=$(ls "$windows"/Kvelinada-*-win64.zip 2>/dev/null | head -n 1)
[ -f "$zip" ] || { echo "no zip in $windows (make windows makes it)"; exit 1; }
name=$(basename "$zip" .zip)
unzip -Z1 "$zip" | sort >"$work/listing"
has_all() {
  for f in kvelin.exe HELP.TXT credits.tex CTIMNE.TXT licence/SDL2.txt licence/libpng.txt licence/zlib.txt licence/mingw-w64.txt; do
    grep -qx "$name/$f" "$work/listing" || { echo "  missing: $f"; return 1; }
  done
}
check "the zip holds the program, its data, the read-me and the licences" has_all

# Where a player unpacks it: a folder of their own, with spaces and Czech letters on the way.
place="$work/Moje hry/Kvíz Kvelinada – ěščřžýáíé"
mkdir -p "$place"
unzip -q "$zip" -d "$place"
game="$place/$name"
crlf_only() { ! tr -d '\r' <"$game/CTIMNE.TXT" | cmp -s - "$game/CTIMNE.TXT" && [ -z "$(sed -n '/[^\r]$/p' "$game/CTIMNE.TXT")" ]; }
check "the read-me has CR LF line ends only" crlf_only
# Only what every Windows has: no DLL of ours beside the exe.
system_dlls_only() {
  x86_64-w64-mingw32-objdump -p "$game/kvelin.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' >"$work/dlls"
  others=$(sed 's/\.dll$//' "$work/dlls" |
    grep -vxE 'advapi32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|setupapi|shell32|user32|version|winmm|ws2_32|dinput8|dxgi|hid|cfgmgr32')
  echo "  imports: $(tr '\n' ' ' <"$work/dlls")"
  [ -z "$others" ] || { echo "  not a system DLL: $others"; return 1; }
}
check "kvelin.exe imports only system DLLs" system_dlls_only
version() { [ "$(cd "$game" && wine ./kvelin.exe --version 2>/dev/null | tr -d '\r')" = "kvelin 1.12" ]; }
check "kvelin.exe --version prints into the console it was started from" version
# Wine's server of that start, without a display, must not serve the window scenarios' starts.
stop_wine() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
}
stop_wine
cp -r "$game" "$work/pristine"

# The scenarios that pass only on the second try that the machine's load earns (run_scenario.sh).
rm -f "$host/real-retried.txt"
for scenario in second_start "$@"; do
  script=$top/tests/real/${scenario}_test.sh
  [ -f "$script" ] || script=$here/${scenario}_test.sh
  echo "--- $scenario (kvelin.exe under Wine)"
  if KVELIN_WINDOWS_GAME="$game" "$top/tests/real/run_scenario.sh" "$script" "$host" "$realcheck"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
  stop_wine
done
# What came in the zip is as it came; the game's own files are beside it.
zip_files_kept() {
  (cd "$work/pristine" && find . -type f) | while read -r f; do cmp -s "$work/pristine/$f" "$game/$f" || { echo "  changed: $f"; exit 1; }; done
}
check "the zip's files are as they came after the runs" zip_files_kept
if [ -s "$host/real-retried.txt" ]; then
  echo "Passed only on a second try, after the machine's load held the program up:"
  sed 's/^/  /' "$host/real-retried.txt"
fi
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
