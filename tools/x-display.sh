# A private X display and the program's window, for the window scenarios and the benchmarks.
# Sourced; the script that sources it defines fail MESSAGE and $work. start_display sets
# xvfb_pid and DISPLAY (a screen of 1280 x 1024, or WIDTHxHEIGHT as given); find_window sets
# win to the window titled Kvelinada.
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
