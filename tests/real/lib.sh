# Shared steps of the window scenarios: a display of their own, fresh game directories, the
# real program's run beside its simulated twin, waiting on conditions, and the checks of files,
# logs and tones. A scenario starts with:  . "$(dirname "$0")/lib.sh" "$@"
# (arguments: BUILD_DIR REALCHECK).
#
# How a scenario is written: its steps are the simulated PC's own script lines, written once.
# start_real starts the program in the window with its switches and game files; each
# `play 'LINES'` then runs kvelin-sim on all the lines of the run so far (the same switches and
# files, in $work/sim) and sends the new lines to the window, where a `screenshot NAME` line is a
# wait until the window shows the simulated PC's picture NAME (play.sh lists how each action
# is sent, and the few that no window can do, which fail before anything is sent). Between two
# plays a scenario checks what only the window has (the pointer, the frame, the threads, the
# sound); after the last, whose `key k` or the like ends the program, expect_exit, expect_file,
# expect_same_files and expect_same_log hold the real run to its twin. Keys that the window keeps
# for itself (Alt+Enter, Print Screen, F12) go through window_keys: the program never sees them.
#
#   start_real ""  'kvelin.ini=1\r\n1\r\n'
#   play 'screenshot menu.png
#   key Down
#   screenshot down.png'
#   ok "the highlight moved"
#   play 'key k'
#   expect_exit 0 "after K"
#   expect_same_files kvelin.ini record.dat
set -u
build=$(cd "$1" && pwd)
realcheck=$2
game=$build/game
# The program the scenario starts: the build's kvelin, or with KVELIN_WINDOWS_GAME (a folder
# with the Windows build's kvelin.exe, its help text and credits) that kvelin.exe under Wine.
real_program=kvelin
real_start=./kvelin
if [ -n "${KVELIN_WINDOWS_GAME:-}" ]; then
  game=$KVELIN_WINDOWS_GAME
  real_program=kvelin.exe
  real_start="wine ./kvelin.exe"
fi
scenario=$(basename "$0" .sh)
work=$(mktemp -d "/tmp/kvelin-$scenario-XXXXXX")
xvfb_pid=""
prog_pid=""
watch_pid=""
win=""
runs=0          # how often the real program was started
failed_on=""    # "late" when a check of time found only sounds that came late or lasted too long

# For tests/real/run_scenario.sh, which decides on a second try: what failed, and the longest
# single wait of the program's main thread for a processor in any of its runs.
report() {
  [ -n "${KVELIN_SCENARIO_REPORT:-}" ] || return 0
  echo "failed ${failed_on:-none}" >"$KVELIN_SCENARIO_REPORT"
  longest=""
  total=0
  for f in "$work"/held-*.txt; do
    [ -s "$f" ] || continue
    read -r l t _ <"$f"
    [ "$l" -gt "${longest:-0}" ] && longest=$l
    total=$((total + t))
  done
  [ -z "$longest" ] || echo "cpu_wait $longest $total" >>"$KVELIN_SCENARIO_REPORT"
}
cleanup() {
  # The program itself first: killing the shell that waits for it would leave it running.
  [ -n "$prog_pid" ] && pkill -P "$prog_pid" -x "$real_program" 2>/dev/null
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  # Wine's own processes for the scenario's display go with it.
  [ -n "${KVELIN_WINDOWS_GAME:-}" ] && wineserver -k 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$watch_pid" ] && wait "$watch_pid" 2>/dev/null
  report
  if [ -n "${KVELIN_KEEP_CASES:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL ($scenario): $*"
  [ -n "$failed_on" ] || failed_on=other
  for f in "$work"/real/err.txt; do [ -s "$f" ] && { echo "--- kvelin's stderr:"; cat "$f"; }; done
  exit 1
}
# A check of time found a tone or a pause longer than it should be, and nothing else wrong: a
# program held up by a busy machine switches the speaker late, and a late switch only ever
# lengthens what it ends (the Delay after it counts from the switch). A sound too short, too
# early, missing or at the wrong pitch is no such thing, and fails with fail.
fail_late() {
  failed_on=late
  fail "$@"
}
ok() { echo "ok: $*"; }

for tool in Xvfb xdotool; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh installs it)"
done

# This folder (a script elsewhere that sources lib.sh names it first).
real_dir=${real_dir:-$(dirname "$0")}
# start_display, find_window and wait_for
. "$real_dir/../../tools/x-display.sh"
# new_run, play and start_real_with_pad
. "$real_dir/play.sh"

# A game directory as a player has it: the program (linked), the help text and the credits.
# Files given as NAME=TEXT (printf escapes allowed) are put there too.
make_game_dir() {
  dir=$1
  shift
  mkdir -p "$dir"
  cp "$game/HELP.TXT" "$game/credits.tex" "$dir/"
  for pair in "$@"; do
    printf "${pair#*=}" >"$dir/${pair%%=*}"
  done
}

# Starts the real program in $work/real with the sound recorded; finds its window. SWITCHES are
# the program's arguments; later arguments as for make_game_dir. play's simulated twin of the run
# gets the same switches and files.
start_real() {
  switches=$1
  shift
  new_run "$switches" "$@"
  make_game_dir "$work/real" "$@"
  ln -s "$game/$real_program" "$work/real/$real_program"
  rm -f "$work/real/rc.txt" "$work/real/pid.txt"
  # The recording runs a little slower than the clock, so no tone change ever reaches it late.
  # real_audio=dummy gives SDL's dummy device instead, which records nothing, as a desktop's would.
  (cd "$work/real" || exit 1
   SDL_AUDIODRIVER=${real_audio:-disk} SDL_DISKAUDIOFILE="$work/sound.raw" SDL_DISKAUDIODELAY=22 \
     $real_start $switches >out.txt 2>err.txt &
   echo $! >pid.txt
   wait $!
   echo $? >rc.txt) &
  prog_pid=$!
  wait_for 100 test -s "$work/real/pid.txt" || fail "the program did not start"
  # How long the machine kept the program's main thread from a processor, for this run.
  runs=$((runs + 1))
  "$realcheck" held "$(cat "$work/real/pid.txt")" "$work/held-$runs.txt" 2>/dev/null &
  watch_pid=$!
  find_window
}

# The program's own process (prog_pid is the shell that waits for it).
program_pid() { pgrep -P "$prog_pid" -x "$real_program"; }

# Waits until the window shows the simulated PC's SHOT (boxes X0 Y0 X1 Y1 left out).
expect_screen() {
  shot=$1
  shift
  [ -f "$work/sim/$shot" ] || fail "the simulated PC made no $shot"
  "$realcheck" match "$win" "$work/sim/$shot" "$work/window-$shot" 15000 "$@" ||
    fail "the window does not show what the simulated PC shows in $shot"
}

# Keys that the window keeps for itself (Alt+Enter, Print Screen, F12), in xdotool's names: the
# program never sees them, so the simulated PC has no line for them. Every key for the program
# goes through play.
window_keys() { xdotool key --window "$win" "$@" >/dev/null 2>&1 || fail "xdotool could not send $*"; }

# Waits for the program to end; prints nothing, fails with WHAT on a time-out.
expect_exit() {
  code=$1
  wait_for 200 test -s "$work/real/rc.txt" || fail "the program did not end ($2)"
  prog_pid=""
  rc=$(cat "$work/real/rc.txt")
  [ "$rc" = "$code" ] || fail "exit code $rc, not $code ($2)"
}

# The simulated twin's run of every line played ended with exit code CODE.
expect_sim_exit() {
  [ "$(cat "$work/sim/rc.txt")" = "$1" ] ||
    fail "the simulated PC ended with $(cat "$work/sim/rc.txt"), not $1: $(cat "$work/sim/sim-err.txt")"
}

# The file's bytes as printf writes them from TEXT.
expect_file() {
  printf "$2" >"$work/expected"
  cmp -s "$work/expected" "$work/real/$1" || fail "$1 holds $(od -c "$work/real/$1" | head -n 3), not $(od -c "$work/expected" | head -n 3)"
}

# The run log's step texts (without the numbers and the OK! marks).
log_steps() { sed -e 's/\r$//' "$work/real/kvelin.log"; }

# The recorded tones, one "START_MS LENGTH_MS HZ" line each.
tones() { "$realcheck" tones "$work/sound.raw" 48000; }

# The files that the real program left are byte for byte those the simulated PC left.
expect_same_files() {
  for f in "$@"; do
    cmp -s "$work/sim/$f" "$work/real/$f" || fail "$f differs from the simulated PC's"
  done
}

# The run logs name the same steps in the same order (the memory figures differ by machine).
expect_same_log() {
  for side in sim real; do
    sed -e 's/Pamet: [0-9]* (Blok: [0-9]*)/Pamet/' "$work/$side/kvelin.log" >"$work/$side-log.txt"
  done
  diff "$work/sim-log.txt" "$work/real-log.txt" >"$work/log.diff" || fail "the run logs differ: $(head -n 20 "$work/log.diff")"
}

# K ends the program; the display (and its window manager) go, for a scenario that tries
# another screen next.
quit_and_close_display() {
  play 'key k'
  expect_exit 0 "after K"
  stop_window_manager
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  rm -rf "$work/real"
}

# The desktop's pointer: "visible X Y" or "hidden X Y" (realcheck pointer).
pointer() { "$realcheck" pointer; }
# The window's top-left corner on the screen (inside the frame), as "X Y".
window_origin() { xdotool getwindowgeometry --shell "$win" | awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } END { print x, y }'; }
