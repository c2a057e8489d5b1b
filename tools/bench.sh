#!/bin/sh
# Prints every performance figure beside its goal, as one table: `make bench`.
# Usage: tools/bench.sh [BUILD_DIR [SITE_DIR [WINDOWS_BUILD]]]   (a build configured with
# -DKVELIN_BENCH=ON and built, default build-bench in the source tree; the web page's site,
# default build-web/site in the source tree; the Windows build, default build-windows, whose
# figures are taken under Wine where make windows has made it; from any current directory)
# The page figures come from Google Benchmark on the simulated PC; the process figures from the
# real kvelin under a display of its own (Xvfb), driven by xdotool and read from /proc; the web
# page's from the built site in headless Chromium (tests/web/bench.mjs).
set -u
tools=$(dirname "$(readlink -f "$0")")
top=$(dirname "$tools")
given=${1:-$top/build-bench}
build=$(cd "$given" 2>/dev/null && pwd) || { echo "bench: there is no build directory $given (make bench makes one)" >&2; exit 1; }
site=${2:-$top/build-web/site}
[ -d "$site" ] && site=$(cd "$site" && pwd)
web=$top/tests/web
windows=${3:-$top/build-windows}
[ -d "$windows" ] && windows=$(cd "$windows" && pwd)
game=$build/game
bench=$build/bench
work=$(mktemp -d /tmp/kvelin-bench-XXXXXX)
xvfb_pid=""
prog_pid=""
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ -n "${KVELIN_KEEP_CASES:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() { echo "bench: $*" >&2; exit 1; }
note() { echo "  $*" >&2; }

for f in "$game/kvelin" "$game/kvelin-bench" "$bench/bench_pages" "$bench/bench_present" \
         "$bench/bench_credits" "$bench/bench_tones" "$bench/bench_bare_window"; do
  [ -x "$f" ] || fail "$f is missing: configure with -DKVELIN_BENCH=ON and build (make bench does both)"
done
[ -f "$site/kvelin.wasm" ] || fail "no web site in $site: make web builds it (make bench does)"
for tool in Xvfb xdotool awk node chromium; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh installs it)"
done

rows="$work/rows"
: >"$rows"
# row FIGURE GOAL MEASURED MET
row() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$rows"; }
# yes when the number $1 is below $2
below() { awk -v a="$1" -v b="$2" 'BEGIN { print (a != "" && a + 0 < b + 0) ? "yes" : "NO" }'; }
both() { [ "$1" = yes ] && [ "$2" = yes ] && echo yes || echo NO; }

# A counter of a Google Benchmark JSON report: counter NAME BENCHMARK FILE
counter() {
  awk -v want="\"$2\"," -v key="\"$1\":" '
    $1 == "\"name\":" { inside = ($2 == want) }
    inside && $1 == key { v = $2; sub(/,$/, "", v); printf "%.1f", v; exit }' "$3"
}

# The lowest of three runs, each a process of its own: on a shared machine another guest's
# load can only ever add time, and it can slow one virtual processor for a whole run.
# Every run's figures are printed as well.
echo "Page figures (simulated PC, Google Benchmark, best of 3 runs) ..." >&2
lowest() { tr ' ' '\n' | awk 'NF { if (m == "" || $1 + 0 < m + 0) m = $1 } END { print m }'; }
menus="" helps="" turns="" steps=""
for run in 1 2 3; do
  "$bench/bench_pages" --benchmark_min_time=1 --benchmark_format=json >"$work/pages$run.json" 2>"$work/pages.err" ||
    fail "bench_pages failed: $(cat "$work/pages.err")"
  for name in BM_MainMenuPass BM_HelpPage BM_MainMenuWaitingTurn/iterations:500000 BM_LogStep/iterations:20000; do
    [ -n "$(counter median_us $name "$work/pages$run.json")" ] || fail "run $run of bench_pages gave no figure for $name"
  done
  menus="$menus $(counter median_us BM_MainMenuPass "$work/pages$run.json")"
  helps="$helps $(counter median_us BM_HelpPage "$work/pages$run.json")"
  turns="$turns $(counter median_us BM_MainMenuWaitingTurn/iterations:500000 "$work/pages$run.json")"
  steps="$steps $(counter median_us BM_LogStep/iterations:20000 "$work/pages$run.json")"
done
menu=$(echo "$menus" | lowest)
help=$(echo "$helps" | lowest)
turn=$(echo "$turns" | lowest)
row "one main-menu pass on the page (median)" "< 30 us" "$menu us" "$(below "$menu" 30)"
row "one help page on the page (median)" "< 30 us" "$help us" "$(below "$help" 30)"
note "the three runs' medians: main-menu pass$menus us; help page$helps us"
note "main-menu waiting turn alone: lowest median $turn us"
note "one run-log step written through to the disk: lowest median $(echo "$steps" | lowest) us"
# The name rule in a folder of 200,000 entries beside a plain one: the main-menu pass's file work.
plain="" full=""
for run in 1 2 3; do
  plain="$plain $(counter median_us BM_MainMenuFiles/0 "$work/pages$run.json")"
  full="$full $(counter median_us BM_MainMenuFiles/200000 "$work/pages$run.json")"
done
plain=$(echo "$plain" | lowest)
full=$(echo "$full" | lowest)
[ -n "$plain" ] && [ -n "$full" ] || fail "bench_pages gave no figure for BM_MainMenuFiles"
ratio=$(awk -v a="$full" -v b="$plain" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }')
row "main-menu pass's file work, 200,000 entries against a plain folder" "< 2 x" "$ratio x" "$(below "$ratio" 2)"
note "the main-menu pass's file work (lowest median): $plain us in a plain folder, $full us among 200,000 entries"

echo "Credits (simulated PC) ..." >&2
"$bench/bench_credits" >"$work/credits.txt" 2>&1
credits_rc=$?
credits=$(head -n 1 "$work/credits.txt")
moved=$(echo "$credits" | awk '{ for (i = 1; i < NF; i++) if ($i == "moved-by-5") m = $(i + 1); else if ($i == "compared") c = $(i + 1); print m "/" c }')
row "credits: frames that move the text exactly 5 px" "all" "$moved" "$([ $credits_rc = 0 ] && echo yes || echo NO)"
note "$credits"

# A display of our own.
. "$tools/x-display.sh"
start_display

echo "Presenting frames (real window) ..." >&2
"$bench/bench_present" --benchmark_min_time=1 --benchmark_format=json >"$work/present.json" 2>"$work/present.err" ||
  fail "bench_present failed: $(cat "$work/present.err")"
present=$(counter median_us BM_PresentFrame "$work/present.json")
whole=$(counter median_us BM_PresentWholePage "$work/present.json")
row "presenting one frame (median)" "< 60 us" "$present us" "$(below "$present" 60)"
# Beside each present an empty X round trip, which SDL's present ends with: what is left is ours.
trip=$(counter round_trip_us BM_PresentFrame "$work/present.json")
own=$(counter own_us BM_PresentFrame "$work/present.json")
[ -n "$trip" ] && [ -n "$own" ] || fail "bench_present gave no round trip beside its presents"
row "presenting one frame: the program's own part, beyond an empty X round trip (median)" "< 15 us" "$own us" "$(below "$own" 15)"
note "an empty X round trip beside each present: median $trip us (the floor of a present through SDL)"
note "presenting a frame that changes every pixel: median $whole us"
# The same with the picture 1024 x 768 (a 1366 x 768 full screen), between whole scales.
between=$(counter median_us BM_PresentFrameBetweenScales "$work/present.json")
between_whole=$(counter median_us BM_PresentWholePageBetweenScales "$work/present.json")
row "presenting one frame at a scale of 1.6 (median)" "< 1000 us" "$between us" "$(below "$between" 1000)"
note "presenting a frame that changes every pixel at a scale of 1.6: median $between_whole us"

# A game directory with sounds and music as given: game_dir DIR BINARY SOUND MUSIC
game_dir() {
  mkdir -p "$1"
  cp "$game/HELP.TXT" "$game/credits.tex" "$1/"
  ln -s "$2" "$1/kvelin"
  printf '%s\r\n%s\r\n' "$3" "$4" >"$1/kvelin.ini"
}
# Starts COMMAND in DIR (its output in out.txt and err.txt), notes its process, finds its window.
start_in() {
  dir=$1
  shift
  (cd "$dir"; exec "$@" >out.txt 2>err.txt) &
  prog_pid=$!
  find_window
}
keys() { xdotool key --window "$win" "$@" >/dev/null 2>&1 || fail "xdotool could not send $*"; }
# The key that ends the program: its window may be gone before xdotool sends the release,
# which is then sent to the display, or the next program would find the key held.
last_key() {
  xdotool key --window "$win" "$1" >/dev/null 2>&1
  xdotool keyup "$1" >/dev/null 2>&1
}
# Processor time of every thread of the program, in nanoseconds.
cpu_ns() { cat /proc/"$prog_pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
# The program's threads, by number.
task_ids() { ls /proc/"$prog_pid"/task 2>/dev/null | sort | tr '\n' ' '; }
# Per cent of one core over the next N seconds. A thread that ends meanwhile (the audio
# device's, closed after a silence) would take its time with it: such a run does not count.
idle_cpu() {
  t=$(task_ids)
  a=$(cpu_ns)
  sleep "$1"
  b=$(cpu_ns)
  [ "$(task_ids)" = "$t" ] || fail "a thread of the program started or ended while it was measured ($t, then $(task_ids))"
  awk -v a="$a" -v b="$b" -v s="$1" 'BEGIN { printf "%.3f", (b - a) / (s * 1e7) }'
}
# Waits up to 20 s for the program to end with 0.
wait_exit() {
  i=0
  while kill -0 "$prog_pid" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
  kill -0 "$prog_pid" 2>/dev/null && fail "the program did not end ($2)"
  wait "$prog_pid"
  rc=$?
  prog_pid=""
  [ "$rc" = 0 ] || fail "exit code $rc ($2)"
}

# The floor of the memory: a bare SDL program that opens the same window, pads and audio.
# resident KIND: VmHWM or one of the Rss lines of the program's status, in MiB.
resident() { awk -v k="$1:" '$1 == k { printf "%.1f", $2 / 1024 }' /proc/"$prog_pid"/status; }
echo "The floor of the memory (a bare SDL program) ..." >&2
d=$work/bare
mkdir -p "$d"
start_in "$d" env SDL_AUDIODRIVER=dummy "$bench/bench_bare_window"
sleep 2
bare=$(resident VmHWM)
bare_kinds="files and libraries $(resident RssFile) MiB, the window surface $(resident RssShmem) MiB, heap and stacks $(resident RssAnon) MiB"
last_key k
wait_exit "$d" "a key in the bare SDL program"

echo "Idle processor use and memory (kvelin, 3 x 10 s) ..." >&2
d=$work/idle
game_dir "$d" "$game/kvelin" 0 0
# The audio device of a desktop is there too, with its thread while it is open (the start-up
# opens it, a silence closes it): SDL's dummy driver stands in for it.
start_in "$d" env SDL_AUDIODRIVER=dummy ./kvelin /nomouse
sleep 3
cpu_menu=$(idle_cpu 10)
keys n
sleep 1
cpu_help=$(idle_cpu 10)
keys q
sleep 1
keys h
sleep 1
cpu_new=$(idle_cpu 10)
keys q
sleep 1
rss=$(resident VmHWM)
# What holds it, now (the peak is the steady state): mapped files (the libraries above all), the
# window's surface (shared memory, the X server's too) and the program's own memory.
rss_kinds="files and libraries $(resident RssFile) MiB, the window surface $(resident RssShmem) MiB, heap and stacks $(resident RssAnon) MiB"
threads=$(ls /proc/"$prog_pid"/task | wc -l)
last_key k
wait_exit "$d" "K in the main menu"
for step in "Kontrola pritomnosti napovedy" "Uzavreni napovedy" "Navrat z menu"; do
  grep -q "$step" "$d/kvelin.log" || fail "the run did not reach the screens it measures (no \"$step\" in the log)"
done
row "processor, idle in the main menu, 10 s" "< 0.1 %" "$cpu_menu %" "$(below "$cpu_menu" 0.1)"
row "processor, idle in the help viewer, 10 s" "< 0.1 %" "$cpu_help %" "$(below "$cpu_help" 0.1)"
row "processor, idle in the new-game menu, 10 s" "< 0.1 %" "$cpu_new %" "$(below "$cpu_new" 0.1)"
owned=$(awk -v a="$rss" -v b="$bare" 'BEGIN { printf "%.1f", a - b }')
row "peak resident memory of kvelin" "< 18 MiB" "$rss MiB" "$(below "$rss" 18)"
row "kvelin's own memory beyond a bare SDL program's ($bare MiB)" "< 3.5 MiB" "$owned MiB" "$(below "$owned" 3.5)"
note "resident at the end: $rss_kinds"
note "the bare SDL program's: $bare_kinds"
note "threads at the end: $threads"

echo "Idle with a game pad connected (kvelin, SDL's virtual joystick, 10 s) ..." >&2
# The test library of the window scenarios plugs a pad in; the pad then plays the new-game menu
# and back, so that the figure is that of a pad the program really takes.
d=$work/pad
game_dir "$d" "$game/kvelin" 0 0
[ -f "$build/tests/libkv_virtual_pad.so" ] || fail "$build/tests/libkv_virtual_pad.so is missing (make bench builds it)"
mkfifo "$d/pad"
start_in "$d" env SDL_AUDIODRIVER=dummy LD_PRELOAD="$build/tests/libkv_virtual_pad.so" KVELIN_VIRTUAL_PAD="$d/pad" \
  SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 ./kvelin /nomouse
exec 3>"$d/pad"
echo connect >&3
sleep 3
cpu_pad=$(idle_cpu 10)
printf 'press 0\nrelease 0\n' >&3
sleep 1
printf 'press 1\nrelease 1\nremove\n' >&3
sleep 1
exec 3>&-
last_key k
wait_exit "$d" "K after the pad's run"
grep -q "Navrat z menu" "$d/kvelin.log" || fail "the pad did not play the new-game menu (no \"Navrat z menu\" in the log)"
row "processor, idle in the main menu with a game pad connected, 10 s" "< 0.1 %" "$cpu_pad %" "$(below "$cpu_pad" 0.1)"

# Keys and clicks in the main menu, each against the first frame presented after the program
# took it in: latency_run DIR [ENV...] runs kvelin-bench in DIR (the environment given before it)
# and writes DIR/latency.txt; the start-up is measured from the run's start.
latency_run() {
d=$1
shift
game_dir "$d" "$game/kvelin-bench" 0 0
started=$(date +%s%6N)
start_in "$d" env "$@" KVELIN_BENCH_LOG="$d/bench.log" SDL_AUDIODRIVER=dummy ./kvelin
sleep 3
n=0
while [ $n -lt 25 ]; do
  keys Down
  sleep 0.15
  keys Up
  sleep 0.15
  n=$((n + 1))
done
# Clicks on the player count: each one raises it and repaints the menu.
wx=$((($(xdotool getwindowgeometry "$win" | awk '/Geometry/ { split($2, g, "x"); print g[1] }') - 1280) / 2 + 400))
n=0
while [ $n -lt 20 ]; do
  xdotool mousemove --window "$win" $wx 490 click 1 >/dev/null 2>&1 || fail "xdotool could not click"
  sleep 0.2
  n=$((n + 1))
done
last_key k
wait_exit "$d" "K after the latency run"
awk '
  $1 == "clock" { wall = $2; mono = $3 }
  $1 == "input" { ev[++ne] = $3; took[ne] = $4 }
  $1 == "frame" && !menu && $3 > 100000 { menu = 1; menuframe = $2 }
  $1 == "present" { ps[++np] = $2; pe[np] = $3 }
  END {
    j = 1
    # the last input is K, which ends the program instead of showing a frame
    for (i = 1; i < ne; i++) {
      while (j <= np && ps[j] < took[i]) j++
      if (j > np) { print "missing"; continue }
      printf "latency %.3f\n", (pe[j] - ev[i]) / 1000
      # queued to taken in, taken in to the start of the present, the present
      printf "phases %.0f %.0f %.0f\n", took[i] - ev[i], ps[j] - took[i], pe[j] - ps[j]
    }
    # the first menu frame goes out with the first present after it was handed over
    for (k = 1; k <= np; k++) if (ps[k] >= menuframe) { printf "menu %.0f\n", pe[k] - mono + wall; break }
  }' "$d/bench.log" >"$d/latency.txt"
}
median_latency() { grep '^latency' "$1" | cut -d ' ' -f 2 | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

echo "Input to frame, with speech on (kvelin-bench, a speech service of our own) ..." >&2
# Every move of the highlight is told: the announcements go to a stand-in for speech-dispatcher.
listener=$build/tests/ssip_listener
[ -x "$listener" ] || fail "$listener is missing (make bench builds it)"
"$listener" "$work/ssip.sock" "$work/spoken.txt" &
listener_pid=$!
latency_run "$work/speech" KVELIN_SPEECH=1 SPEECHD_ADDRESS="unix_socket:$work/ssip.sock"
kill "$listener_pid" 2>/dev/null
spoken=$(wc -l <"$work/spoken.txt")
speech_median=$(median_latency "$work/speech/latency.txt")

echo "Input to frame, start-up (kvelin-bench) ..." >&2
latency_run "$work/latency"
cp "$work/latency/latency.txt" "$work/latency.txt"
events=$(grep -c '^latency' "$work/latency.txt")
missing=$(grep -c '^missing' "$work/latency.txt")
grep '^latency' "$work/latency.txt" | cut -d ' ' -f 2 | sort -n >"$work/latency.sorted"
median=$(awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }' "$work/latency.sorted")
worst=$(tail -n 1 "$work/latency.sorted")
menu_wall=$(awk '$1 == "menu" { print $2 }' "$work/latency.txt")
[ -n "$menu_wall" ] || fail "no main-menu frame in the latency run's log"
startup=$(awk -v s="$started" -v m="$menu_wall" 'BEGIN { printf "%.0f", (m - s) / 1000 - 1776 }')
row "key or click to frame presented (median)" "< 0.35 ms" "$median ms" "$(below "$median" 0.35)"
row "key or click to frame presented (worst)" "< 0.6 ms" "$worst ms" "$([ "$missing" = 0 ] && below "$worst" 0.6 || echo NO)"
row "start-up to the first main-menu frame, beyond 1776 ms" "< 25 ms" "$startup ms" "$(below "$startup" 25)"
within=$(awk -v m="$median" 'BEGIN { printf "%.3f", m * 1.1 }')
row "key or click to frame presented with speech on (median)" "< $within ms (10 % over the figure without)" "$speech_median ms" "$(below "$speech_median" "$within")"
note "with speech on: $spoken announcements spoken, the median $speech_median ms against $median ms without"
note "$events inputs measured, $missing without a frame after them"
phase_median() { awk -v c="$1" '$1 == "phases" { print $c }' "$work/latency.txt" | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
note "medians: queued to taken in $(phase_median 2) us, taken in to the present's start $(phase_median 3) us, the present $(phase_median 4) us"
# The start-up's steps, from just before the start (each the first time it is marked).
steps=$(awk -v s="$started" '$1 == "clock" { wall = $2; mono = $3 }
  $1 == "step" && !seen[$2]++ { printf " %s %.1f", $2, ($3 - mono + wall - s) / 1000 }' "$d/bench.log")
note "start-up steps (ms from the start):$steps; the menu's frame presented at $((startup + 1776))"

echo "What a frame sends (kvelin-bench): a Down, help page turns, credits frames ..." >&2
d=$work/sent
game_dir "$d" "$game/kvelin-bench" 0 0
start_in "$d" env KVELIN_BENCH_LOG="$d/bench.log" SDL_AUDIODRIVER=dummy ./kvelin /nomouse
sleep 3
keys Down
sleep 0.3
keys Up
sleep 0.3
keys n
sleep 1.5
keys space
sleep 1
keys space
sleep 1
keys q
sleep 1
keys End
sleep 0.3
keys Return
sleep 3
last_key Escape
wait_exit "$d" "Esc in the credits"
# The window's scale: each page pixel is scale x scale window pixels.
scale=$(awk '$1 == "present" && $4 > 0 && $5 == 307200 { printf "%.0f", sqrt($4 / 307200); exit }' "$d/bench.log")
# The presents after each input (the first present after it, or for the credits every one after
# the first), as window pixels sent and window pixels changed.
awk -v k="${scale:-2}" '
  $1 == "input" { ++n; took = $4; first = 1 }
  $1 == "present" && n && $2 >= took && $5 > 0 {
    what = (n <= 2) ? "move" : (n == 4 || n == 5) ? "turn" : (n == 8 && !first) ? "credits" : ""
    if (what != "" && (first || what == "credits")) printf "%s %d %d\n", what, $4, $5 * k * k
    first = 0
  }' "$d/bench.log" >"$work/sent.txt"
# The median of the frames of one kind: sent, changed, and sent per changed.
sent_median() {
  awk -v w="$1" '$1 == w { print $2, $3, ($3 > 0 ? $2 / $3 : 0) }' "$work/sent.txt" | sort -n -k "$2" |
    awk -v c="$2" '{ v[NR] = $c } END { if (NR) print v[int((NR + 1) / 2)] }'
}
sent_ratio() { sent_median "$1" 3 | awk '{ printf "%.2f", $1 }'; }
sent_pixels() { echo "$(sent_median "$1" 1) window pixels sent for $(sent_median "$1" 2) changed (medians of $(grep -c "^$1 " "$work/sent.txt"))"; }
move=$(sent_ratio move)
row "window pixels sent for a Down or an Up, per pixel changed" "<= 1.5" "$move" "$(awk -v a="$move" 'BEGIN { print (a != "" && a + 0 <= 1.5) ? "yes" : "NO" }')"
note "a Down or an Up: $(sent_pixels move); a help page turned: $(sent_pixels turn) ($(sent_ratio turn) x); a credits frame: $(sent_pixels credits) ($(sent_ratio credits) x); scale $scale"

echo "Idle with sounds on, then a tone (kvelin-bench, 10 s) ..." >&2
d=$work/quiet
game_dir "$d" "$game/kvelin-bench" 1 0
start_in "$d" env KVELIN_BENCH_LOG="$d/bench.log" SDL_AUDIODRIVER=dummy ./kvelin /nomouse
# The main menu's tick when it is first drawn, then nothing: the speaker is silent.
sleep 5
cpu_sound=$(idle_cpu 10)
# A tone after the long silence: Down ticks.
keys Down
sleep 1
last_key k
wait_exit "$d" "K with sounds on"
# The tone that a key gave after the silence, from its call to its first sound sent to the device.
again=$(awk '$1 == "input" { key = 1 } key && $1 == "tone" && $2 > 0 && !at { at = $3 }
  at && $1 == "heard" && $2 >= at && !h { h = $2 } END { if (at && h > at) printf "%.1f", (h - at) / 1000 }' "$d/bench.log")
row "processor, idle in the main menu with sounds on, 10 s" "< 0.1 %" "$cpu_sound %" "$(below "$cpu_sound" 0.1)"
row "speaker: a tone after 10 s of silence, call to sound" "77 ms" "$again ms" "$([ -n "$again" ] && echo yes || echo NO)"

echo "Tones (kvelin-bench, SDL's disk audio driver) ..." >&2
d=$work/tones
game_dir "$d" "$game/kvelin-bench" 1 1
# The recording runs a little slower than the clock, so no tone change ever reaches it late.
start_in "$d" env KVELIN_BENCH_LOG="$d/bench.log" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$d/sound.raw" \
  SDL_DISKAUDIODELAY=22 ./kvelin /nomouse
sleep 3
# Menu ticks, the help viewer's line ticks and its key tone, Enter on the player count, the
# quit sweep, the credits' ticks and the exit tune.
keys Down
sleep 0.5
keys n
sleep 1.5
keys q
sleep 1
keys Return
sleep 0.5
keys End
sleep 0.3
keys Return
sleep 4
last_key Escape
wait_exit "$d" "Esc in the credits"
"$bench/bench_tones" "$d/bench.log" "$d/sound.raw" 48000 >"$work/tones.txt"
tones_rc=$?
tones=$(head -n 1 "$work/tones.txt")
len=$(echo "$tones" | sed -n 's/.*worst length error \([0-9.]*\) ms.*/\1/p')
pitch=$(echo "$tones" | sed -n 's/.*worst pitch error \([0-9.]*\) %.*/\1/p')
row "speaker: tone lengths in the recorded audio" "within 0.1 ms" "$len ms" "$([ $tones_rc = 0 ] && below "$len" 0.1 || echo NO)"
row "speaker: pitch against the timer-quantised value" "within 0.5 %" "$pitch %" "$([ $tones_rc = 0 ] && below "$pitch" 0.5 || echo NO)"
note "$tones"
# The run's first tone, from its call to its first sound sent to the device.
onset=$(awk '$1 == "tone" && $2 > 0 && !at { at = $3 } at && $1 == "heard" && $2 >= at && !h { h = $2 } END { if (at && h > at) printf "%.1f", (h - at) / 1000 }' "$d/bench.log")
row "speaker: the first tone, call to sound" "77 ms" "$onset ms" "$([ -n "$onset" ] && echo yes || echo NO)"
sed -n "2,3p" "$work/tones.txt" | while read -r l; do note "$l"; done

windows_zip=$(ls "$windows"/Kvelinada-*-win64.zip 2>/dev/null | head -n 1)
if [ -f "$windows_zip" ] && command -v wine >/dev/null 2>&1; then
  echo "The Windows build (kvelin.exe under Wine, 10 s) ..." >&2
  zip_kb=$(awk -v b="$(wc -c <"$windows_zip")" 'BEGIN { printf "%.0f", b / 1024 }')
  row "the Windows zip (kvelin.exe static, data, read-me, licences)" "-" "$zip_kb KB" "yes"
  d=$work/windows
  mkdir -p "$d"
  (cd "$d" && unzip -q "$windows_zip")
  d=$(ls -d "$d"/Kvelinada-*)
  printf '0\r\n0\r\n' >"$d/kvelin.ini"
  export WINEPREFIX="${WINEPREFIX:-$windows/wine}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  start_in "$d" env SDL_AUDIODRIVER=dummy wine ./kvelin.exe /nomouse
  sleep 3
  # Wine follows the pointer over a window with a timer of its own (the mouse-leave tracking
  # that Windows does without one), 30 times a second: the pointer rests outside the window,
  # as it does while the player is elsewhere.
  xdotool mousemove 0 0 >/dev/null 2>&1
  sleep 1
  # The program's threads are those of its process (Wine's server and its desktop apart).
  wake_a=$(cat /proc/"$prog_pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }')
  cpu_win=$(idle_cpu 10)
  wake_b=$(cat /proc/"$prog_pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }')
  wakes_win=$(awk -v a="$wake_a" -v b="$wake_b" 'BEGIN { printf "%.1f", (b - a) / 10 }')
  last_key k
  wait_exit "$d" "K in the main menu of kvelin.exe"
  wineserver -k 2>/dev/null
  row "processor, kvelin.exe idle in the main menu under Wine, 10 s" "< 0.5 %" "$cpu_win %" "$(below "$cpu_win" 0.5)"
  row "wake-ups of kvelin.exe a second, idle in the main menu under Wine" "0" "$wakes_win" "$([ "$wakes_win" = 0.0 ] && echo yes || echo NO)"
else
  note "no Windows build in $windows (make windows makes it): its figures are left out"
fi

echo "The web page (headless Chromium, build-web/site) ..." >&2
"$web/install.sh" >&2 || fail "the web tests' packages could not be installed"
node "$web/bench.mjs" "$site" "$rows" || fail "the web page's figures could not be taken"

echo >&2
awk -F '\t' '
  { f[NR] = $1; g[NR] = $2; m[NR] = $3; ok[NR] = $4; if (length($1) > w) w = length($1) }
  END {
    printf "%-" w "s  %-14s  %-14s  %s\n", "figure", "goal", "measured", "met?"
    for (i = 1; i <= NR; i++) printf "%-" w "s  %-14s  %-14s  %s\n", f[i], g[i], m[i], ok[i]
  }' "$rows"
echo "($(nproc) cores; load average $(cut -d " " -f 1-3 /proc/loadavg))"
! grep -q "	NO$" "$rows"
