# A private X display and the program's window, for the window scenarios, the benchmarks and the
# page's scenarios in WebKit. Sourced; the script that sources it defines fail MESSAGE and $work.
# start_display sets xvfb_pid and DISPLAY (a screen of 1280 x 1024, or WIDTHxHEIGHT as given);
# find_window sets win to the window titled Kvelinada; wait_for waits for a command to succeed;
# start_window_manager starts openbox on the display (wm_pid).

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  limit=$1
  shift
  i=0
  until "$@"; do
    i=$((i + 1))
    [ $i -ge "$limit" ] && return 1
    sleep 0.1
  done
}
start_display() {
  # -noreset: the server would start afresh (the pointer back in the middle) whenever its last
  # client leaves, as a check that only moves the pointer does.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  i=0
  while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
}

find_window() {
  win=""
  i=0
  while [ -z "$win" ] && [ $i -lt 100 ]; do
    win=$(xdotool search --name '^Kvelinada$' 2>/dev/null | head -n 1)
    [ -n "$win" ] || sleep 0.1
    i=$((i + 1))
  done
  [ -n "$win" ] || fail "no window appeared"
}

# A window manager on the display (Debian's openbox with an empty configuration: its own
# defaults, a title bar and a frame); waits until it has taken the screen over.
wm_pid=""
start_window_manager() {
  command -v openbox >/dev/null 2>&1 || fail "openbox is missing (tools/install-deps.sh installs it)"
  mkdir -p "$work/wm"
  : >"$work/wm/rc.xml"
  XDG_CONFIG_HOME="$work/wm" openbox --sm-disable --config-file "$work/wm/rc.xml" >"$work/wm/log.txt" 2>&1 &
  wm_pid=$!
  wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "openbox did not start: $(cat "$work/wm/log.txt")"
}
stop_window_manager() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  wm_pid=""
}
