# play: one script of the simulated PC's own lines, run in kvelin-sim and sent to the window.
# Sourced by lib.sh, which defines fail, $work, $build, $realcheck, $win and the expect_ helpers.
#
# A run begins with start_real (or new_run, for a program that a scenario starts its own way),
# which tells the run's simulated twin the program's switches and the files of its game
# directory. Each `play SCRIPT` then runs kvelin-sim afresh on every line played in this run so
# far, in a fresh $work/sim made from the same files, so that its pictures, files, log and exit
# code ($work/sim/rc.txt) are those of the same steps; and sends SCRIPT's lines to the window:
#
#   key NAME          xdotool key (Enter is Return, PgUp Prior, CtrlR ctrl+r ...); a single
#                     character that is not a letter or a digit is typed, as the window's text
#   type TEXT         xdotool type
#   mouse X Y         the pointer to the middle of the window pixels that show page pixel X Y
#                     (play --pixel first|last: their first or last); only inside the page
#   click             the left button clicked where the pointer is
#   press / release   the left button down / every button up
#   buttons MASK      the buttons down that MASK names (1 left, 2 right, 4 middle), the others up;
#                     one button changes a line (X has them go down and up one at a time)
#   hold MS           the left button down for MS ms, then up
#   wait MS           MS ms of real time pass
#   screenshot NAME   waits until the window shows the simulated PC's picture NAME (play
#                     --leave-out "X0 Y0 X1 Y1": that box of it is not compared; repeatable)
#   signal N          kill -N to the program
#   pad ...           the virtual pad of start_real_with_pad (pad 0 only): its buttons by SDL's
#                     numbers, the stick's -1..1 as SDL's -32768..32767
#
# code (raw DOS codes, which no key of the window gives), tap (xdotool has no touch screen),
# pixel (the window's colour indices are not to be had) and suspend (what a hidden page asks;
# a window is never asked) have no window equivalent: play fails on them, and on F12, Print
# Screen's twin, and Alt+Enter, which the window keeps for itself, before anything is sent.
# The simulated PC waits for the program to idle after each input; the window gets its lines
# one after another, as a quick hand gives them, and its key buffer keeps them in order.
# A picture is named once in a run: a second look at it is expect_screen's.
# After play, answered_ms holds the milliseconds from the last input before the last
# screenshot line to the moment that the window showed it (empty when no input came before it).

run_switches=""
window_gone=""   # a key that ended the program found the window gone
play_mask=0      # the mouse buttons that play holds down
pad_open=""      # start_real_with_pad opened the virtual pad's FIFO on descriptor 3
answered_ms=""

# Begins a run's simulated twin: SWITCHES and the files (as for make_game_dir) of the run.
new_run() {
  run_switches=$1
  shift
  printf '%s\n' "$@" >"$work/run-files"
  : >"$work/played"
  window_gone=""
  play_mask=0
  # The last run's pad went with its program.
  if [ -n "$pad_open" ]; then exec 3>&-; fi
  pad_open=""
}

# The game directory of the simulated twin, made from the run's files.
make_sim_dir() {
  rm -rf "$work/sim"
  set --
  while IFS= read -r sim_pair <&4; do
    [ -n "$sim_pair" ] && set -- "$@" "$sim_pair"
  done 4<"$work/run-files"
  make_game_dir "$work/sim" "$@"
  : >"$work/sim/kvelin.exe"
}

# Runs kvelin-sim on SCRIPT_FILE in a fresh twin directory; a script it refuses fails the scenario.
simulate_played() {
  make_sim_dir
  cp "$1" "$work/sim/script"
  (cd "$work/sim" && "$build/kvelin-sim" --script script --trace trace.txt -- $run_switches >sim-out.txt 2>sim-err.txt)
  echo $? >"$work/sim/rc.txt"
  # 124: the virtual time cap passed, or the program polled without time passing.
  [ "$(cat "$work/sim/rc.txt")" != 124 ] || fail "the simulated PC gave up: $(cat "$work/sim/sim-err.txt")"
  if grep -q '^kvelin-sim: script: ' "$work/sim/sim-err.txt"; then
    fail "the simulated PC refuses the script: $(sed 's/^kvelin-sim: script: //' "$work/sim/sim-err.txt")"
  fi
}

# The xdotool key for the simulated PC's key NAME, in xkey; or the text to type, in xtext.
window_key() {
  xkey="" xtext=""
  wk_name=$1
  case $wk_name in
    [A-Za-z0-9]) xkey=$wk_name; return 0 ;;
  esac
  # Any other one character (the simulated PC took it: one character of its code page).
  if [ "$(printf '%s' "$wk_name" | iconv -f UTF-8 -t UTF-32LE 2>/dev/null | wc -c)" = 4 ]; then
    xtext=$wk_name
    return 0
  fi
  wk_mods=""
  while :; do
    case $wk_name in
      Shift?*) wk_mods="${wk_mods}shift+"; wk_name=${wk_name#Shift} ;;
      Ctrl?*) wk_mods="${wk_mods}ctrl+"; wk_name=${wk_name#Ctrl} ;;
      Alt?*) wk_mods="${wk_mods}alt+"; wk_name=${wk_name#Alt} ;;
      *) break ;;
    esac
  done
  case $wk_name in
    Esc|Escape) wk_sym=Escape ;;
    Enter|Return) wk_sym=Return ;;
    Backspace|BS) wk_sym=BackSpace ;;
    Tab) wk_sym=Tab ;;
    Space) wk_sym=space ;;
    Up|Down|Left|Right|Home|End|Insert|Delete) wk_sym=$wk_name ;;
    Ins) wk_sym=Insert ;;
    Del) wk_sym=Delete ;;
    PgUp|PageUp) wk_sym=Prior ;;
    PgDn|PageDown|PgDown) wk_sym=Next ;;
    F1|F2|F3|F4|F5|F6|F7|F8|F9|F10|F11) wk_sym=$wk_name ;;
    F12) fail "key $1: the window keeps F12 for its snapshots; the program never gets it" ;;
    [A-Z]) wk_sym=$(printf '%s' "$wk_name" | tr A-Z a-z) ;;
    [0-9]) wk_sym=$wk_name ;;
    Minus) wk_sym=minus ;;
    Equals) wk_sym=equal ;;
    *) fail "key $1: no key of the window is known for it" ;;
  esac
  case $wk_mods$wk_sym in
    *alt+*Return) fail "key $1: the window keeps Alt+Enter for full screen; the program never gets it" ;;
  esac
  xkey=$wk_mods$wk_sym
}

# The window is still there for LINE.
need_window() {
  [ -z "$window_gone" ] || fail "the window was gone before \"$1\" (the program ended after an earlier key)"
}

# Sends KEY (xdotool's name): xdotool may find the window gone before it is done when the key
# ends the program, which is no fault; a key it pressed and could not let go is let go, or the
# next program would find it held.
send_key() {
  xdotool key --window "$win" "$1" >/dev/null 2>&1 && return 0
  xdotool keyup "$1" >/dev/null 2>&1
  xdotool getwindowname "$win" >/dev/null 2>&1 && fail "xdotool could not send $1"
  window_gone=yes
}

# The mouse buttons down to MASK (1 left, 2 right, 4 middle; X's buttons 1, 3 and 2).
set_buttons() {
  for sb in "1 1" "2 3" "4 2"; do
    sb_bit=${sb% *} sb_x=${sb#* }
    if [ $(($1 & sb_bit)) -ne 0 ] && [ $((play_mask & sb_bit)) -eq 0 ]; then
      xdotool mousedown "$sb_x" >/dev/null 2>&1 || fail "xdotool could not press button $sb_x"
    elif [ $(($1 & sb_bit)) -eq 0 ] && [ $((play_mask & sb_bit)) -ne 0 ]; then
      xdotool mouseup "$sb_x" >/dev/null 2>&1 || fail "xdotool could not let button $sb_x go"
    fi
  done
  play_mask=$1
}

# The check of LINE, which leaves the buttons at MASK: X takes one button at a time, and the
# program may look between two of them, which the simulated PC's one change never lets it do.
buttons_one_by_one() {
  bo_changed=$((check_mask ^ $2))
  [ $((bo_changed & (bo_changed - 1))) -eq 0 ] ||
    fail "\"$1\": more than one button goes down or up at once, which the window gets one after another; write a line for each"
  check_mask=$2
}

sleep_ms() { sleep "$(($1 / 1000)).$(printf %03d $(($1 % 1000)))"; }

# SDL's number of the simulated PC's pad button NAME, in pad_button.
pad_button_number() {
  pad_button=""
  pb_n=0
  for pb in A B X Y Back Guide Start LeftStick RightStick LeftShoulder RightShoulder Up Down Left Right; do
    [ "$pb" = "$1" ] && pad_button=$pb_n
    pb_n=$((pb_n + 1))
  done
  [ "$1" = Select ] && pad_button=4
  [ -n "$pad_button" ] || fail "pad: no SDL number for the button $1"
}

# A stick position from -1 to 1 as SDL's axis value.
pad_axis() { awk -v v="$1" 'BEGIN { printf "%d\n", v < 0 ? -int(-v * 32768 + 0.5) : int(v * 32767 + 0.5) }'; }

# The window's side of one pad line: what the virtual pad is sent, in pad_line.
window_pad() {
  pad_line=""
  [ -n "$pad_open" ] || fail "\"$*\": this run has no virtual pad (start_real_with_pad starts one)"
  shift
  case $1 in
    [0-9]*) [ "$1" = 0 ] || fail "\"pad $*\": the window has one virtual pad, pad 0"; shift ;;
  esac
  case $1 in
    connect|remove) pad_line=$1 ;;
    press|release) pad_button_number "$2"; pad_line="$1 $pad_button" ;;
    stick) pad_line="stick $(pad_axis "$2") $(pad_axis "$3")" ;;
    centre|center) pad_line="stick 0 0" ;;
  esac
}

# One line of the script: with `check`, fails on what the window cannot do, sending nothing;
# with `do`, does it in the window.
play_line() {
  pl_mode=$1 pl_line=$2
  set -f
  set -- $pl_line
  set +f
  [ $# -eq 0 ] && return 0
  case $1 in \#*) return 0 ;; esac
  pl_verb=$1
  case $pl_verb in
    code) fail "\"$pl_line\": raw key codes reach the program from no key of the window; name the key" ;;
    tap) fail "\"$pl_line\": the window scenarios have no touch screen (xdotool sends no touches)" ;;
    pixel) fail "\"$pl_line\": the window's colour indices are not to be had; compare a screenshot" ;;
    suspend) fail "\"$pl_line\": only a hidden page is asked to suspend; a window never is" ;;
    key) window_key "$2" ;;
    mouse)
      [ "$2" -ge 0 ] && [ "$2" -le 639 ] && [ "$3" -ge 0 ] && [ "$3" -le 479 ] ||
        fail "\"$pl_line\": outside the page, where the window has no pixel of it" ;;
    pad) window_pad "$@" ;;
    press|hold) buttons_one_by_one "$pl_line" 1 ;;
    release) buttons_one_by_one "$pl_line" 0 ;;
    buttons) buttons_one_by_one "$pl_line" "$2" ;;
    click) buttons_one_by_one "$pl_line" 1; buttons_one_by_one "$pl_line" 0 ;;
    type|wait|screenshot|signal) ;;
    *) fail "\"$pl_line\": no window action for $pl_verb" ;;
  esac
  [ "$pl_mode" = do ] || return 0

  [ "$pl_verb" = wait ] || need_window "$pl_line"
  case $pl_verb in
    screenshot|wait) ;;
    *) pl_input_ns=$(date +%s%N) ;;
  esac
  case $pl_verb in
    key)
      if [ -n "$xkey" ]; then send_key "$xkey"
      else xdotool type --window "$win" -- "$xtext" >/dev/null 2>&1 || fail "xdotool could not type $xtext"; fi ;;
    type)
      # The text is the rest of the line after the one blank that follows the verb.
      pl_text=${pl_line#"${pl_line%%[! 	]*}"}
      pl_text=${pl_text#type}
      pl_text=${pl_text#?}
      xdotool type --window "$win" -- "$pl_text" >/dev/null 2>&1 || fail "xdotool could not type $pl_text" ;;
    mouse)
      pl_at=$("$realcheck" where "$win" "$2" "$3" "$play_pixel") || fail "no window pixel for \"$pl_line\""
      set -- $pl_at
      xdotool mousemove --window "$win" "$1" "$2" >/dev/null 2>&1 || fail "xdotool could not move the pointer ($pl_line)" ;;
    click)
      if [ "$play_mask" = 0 ]; then xdotool click 1 >/dev/null 2>&1 || fail "xdotool could not click"
      else set_buttons 1; set_buttons 0; fi ;;
    press) set_buttons 1 ;;
    release) set_buttons 0 ;;
    buttons) set_buttons "$2" ;;
    hold) set_buttons 1; sleep_ms "$2"; set_buttons 0 ;;
    wait) sleep_ms "$2" ;;
    screenshot)
      expect_screen "$2" $play_leave_out
      answered_ms=""
      [ -z "$pl_input_ns" ] || answered_ms=$((($(date +%s%N) - pl_input_ns) / 1000000)) ;;
    signal)
      pl_pid=$(program_pid)
      [ -n "$pl_pid" ] || fail "no program to send signal $2"
      kill "-$2" "$pl_pid" || fail "could not send signal $2 to the program" ;;
    pad) printf '%s\n' "$pad_line" >&3 || fail "the virtual pad took no \"$pad_line\"" ;;
  esac
}

# play [--leave-out "X0 Y0 X1 Y1"]... [--pixel first|last] SCRIPT
play() {
  play_leave_out="" play_pixel=middle
  while [ $# -gt 1 ]; do
    case $1 in
      --leave-out) play_leave_out="$play_leave_out $2"; shift 2 ;;
      --pixel)
        case $2 in first|last|middle) play_pixel=$2 ;; *) fail "play: --pixel is first, last or middle, not $2" ;; esac
        shift 2 ;;
      *) fail "play: unknown option $1" ;;
    esac
  done
  [ $# = 1 ] || fail "play needs a script"
  [ -f "$work/played" ] || fail "play before start_real or new_run"
  printf '%s\n' "$1" >"$work/steps"
  cat "$work/played" "$work/steps" >"$work/played-next"
  twice=$(sed -n 's/^[[:space:]]*screenshot[[:space:]]\{1,\}\([^[:space:]]*\).*/\1/p' "$work/played-next" | sort | uniq -d | head -n 1)
  [ -z "$twice" ] || fail "the picture $twice is named twice in this run (expect_screen looks at it again)"
  simulate_played "$work/played-next"
  # Nothing goes to the window before every line is known to have its window action.
  check_mask=$play_mask
  while IFS= read -r step <&4; do play_line check "$step"; done 4<"$work/steps"
  mv "$work/played-next" "$work/played"
  pl_input_ns=""
  while IFS= read -r step <&4; do play_line do "$step"; done 4<"$work/steps"
}

# start_real with the virtual pad preloaded into the program (build/tests/libkv_virtual_pad.so):
# play's pad lines go to it through a FIFO.
start_real_with_pad() {
  preload=$build/tests/libkv_virtual_pad.so
  [ -f "$preload" ] || fail "the virtual pad library was not built"
  rm -f "$work/pad"
  mkfifo "$work/pad"
  # The pad reaches a window without the keyboard's focus too: no window manager gives it one here.
  export LD_PRELOAD="$preload" KVELIN_VIRTUAL_PAD="$work/pad" SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
  start_real "$@"
  unset LD_PRELOAD KVELIN_VIRTUAL_PAD SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS
  exec 3>"$work/pad"
  pad_open=yes
}
