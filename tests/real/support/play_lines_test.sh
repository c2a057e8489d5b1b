#!/bin/sh
# play without a window: the simulated PC's key names as xdotool's, and the lines that no window
# can do, each refused with its reason before anything is sent to the window.
#   play_lines_test.sh BUILD_DIR REALCHECK
real_dir=$(dirname "$0")/..
. "$real_dir/lib.sh" "$@"

# The simulated PC's key name, then what xdotool is given for it: key KEY or type TEXT.
while read -r name how what; do
  window_key "$name"
  if [ -n "$xkey" ]; then got="key $xkey"; else got="type $xtext"; fi
  [ "$got" = "$how $what" ] || fail "the simulated PC's key $name went to the window as \"$got\", not \"$how $what\""
done <<'EOF'
Enter key Return
Return key Return
Esc key Escape
Backspace key BackSpace
BS key BackSpace
Space key space
ShiftTab key shift+Tab
PgUp key Prior
PageDown key Next
PgDown key Next
Ins key Insert
Delete key Delete
F11 key F11
AltF10 key alt+F10
CtrlR key ctrl+r
CtrlShiftA key ctrl+shift+a
Minus key minus
AltEquals key alt+equal
CtrlDown key ctrl+Down
q key q
Q key Q
5 key 5
- type -
á type á
EOF
ok "the simulated PC's key names reach the window as xdotool's keys, a lone sign as typed text"

# A script line, then what play says of it. Each comes after a screenshot line that would fail if
# it were looked for (there is no window), so a refusal shows that nothing was sent.
refused=0
while IFS='|' read -r line says; do
  out=$(new_run ""; [ "$line" = "pad 1 connect" ] && pad_open=yes
        play "screenshot menu.png
$line" 2>&1 </dev/null)
  status=$?
  case $out in
    *"$says"*) ;;
    *) fail "play \"$line\" said \"$out\", not \"$says\"" ;;
  esac
  [ $status = 1 ] || fail "play \"$line\" ended with $status, not 1"
  case $out in
    *"does not show"*) fail "play \"$line\" looked at the window before it refused: $out" ;;
  esac
  refused=$((refused + 1))
done <<'EOF'
code 13|raw key codes reach the program from no key of the window
tap 100 200|the window scenarios have no touch screen
tap 100 200 300|the window scenarios have no touch screen
pixel 10 10|the window's colour indices are not to be had
suspend|only a hidden page is asked to suspend
key F12|the window keeps F12 for its snapshots
key CtrlF12|the window keeps F12 for its snapshots
key AltEnter|the window keeps Alt+Enter for full screen
key CtrlAltEnter|the window keeps Alt+Enter for full screen
mouse 640 10|outside the page
mouse 10 -1|outside the page
pad connect|this run has no virtual pad
pad 1 connect|the window has one virtual pad, pad 0
key Entr|the simulated PC refuses the script: line 2: unknown key "Entr"
screenshot menu.png|the picture menu.png is named twice in this run
buttons 3|more than one button goes down or up at once
EOF
ok "$refused lines that no window can play are refused, each with its reason, before the window is looked at"
