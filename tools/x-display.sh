# A private X display and the program's window, for the window scenarios and the benchmarks.
# Sourced; the script that sources it defines fail MESSAGE and $work. start_display sets
# xvfb_pid and DISPLAY; find_window sets win to the window titled Kvelinada.
start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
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
