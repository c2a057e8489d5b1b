#!/bin/sh
# The window's speech, with speech-dispatcher's socket answered by a listener of the test's own:
# asked for (KVELIN_SPEECH=1), the main menu's announcements reach it in order, and how the program
# ended; not asked for, with no screen reader on, nothing reaches it and stderr stays empty;
# asked for where no speech service answers, stderr gets one line and the game plays on (the
# SDL disk audio driver that records the sound writes lines of its own there, which are not ours).
. "$(dirname "$0")/lib.sh" "$@"

if ! ldd "$game/kvelin" | grep -q libspeechd; then
  ok "skipped: this build's window has no speech (libspeechd-dev was missing when it was built)"
  exit 0
fi
listener=$(dirname "$realcheck")/ssip_listener
[ -x "$listener" ] || fail "no $listener"
start_display
"$listener" "$work/ssip.sock" "$work/spoken.txt" &
listener_pid=$!
trap 'kill "$listener_pid" 2>/dev/null; cleanup' EXIT
wait_for 50 test -S "$work/ssip.sock" || fail "the listener did not start"
export SPEECHD_ADDRESS="unix_socket:$work/ssip.sock"
# No desktop here: whether a screen reader is on is not asked of any bus.
unset DBUS_SESSION_BUS_ADDRESS

# Each key waits longer than the least time between two announcements, so that each is told.
menu='screenshot menu.png
wait 400
key Down
wait 400
screenshot down.png
key Down
wait 400
screenshot help-item.png
key Up
wait 400
screenshot count.png
key Enter
wait 400
screenshot two.png'

export KVELIN_SPEECH=1
start_real "" 'kvelin.ini=0\r\n0\r\n'
play "$menu
key k"
expect_exit 0 "after K"
wait_for 50 grep -q '^Program skončil\.$' "$work/spoken.txt" || fail "the end was not told: $(cat "$work/spoken.txt")"
# The start-up's lines first (with the host's own memory figure), then the menu's, in order.
grep -q '^Kvelinada v1.12 / Inicializuji \.\.\. / ' "$work/spoken.txt" || fail "the start-up's lines were not told"
sed -n '2,$p' "$work/spoken.txt" >"$work/menu-spoken.txt"
printf '%s\n' 'Kvelinada ? / Nová hra' 'Počet hráčů: 1' 'Nápověda' 'Počet hráčů: 1' 'Počet hráčů: 2' \
  'Dekuji za spusteni programu / Kvelinada?' 'Program skončil.' >"$work/menu-expected.txt"
cmp -s "$work/menu-spoken.txt" "$work/menu-expected.txt" ||
  fail "the menu's announcements: $(cat "$work/spoken.txt")"
own_errors() { grep '^kvelin: ' "$work/real/err.txt"; }
[ -n "$(own_errors)" ] && fail "stderr: $(cat "$work/real/err.txt")"
ok "the main menu's announcements came in order, and the end"

: >"$work/spoken.txt"
unset KVELIN_SPEECH
rm -rf "$work/real"
start_real "" 'kvelin.ini=0\r\n0\r\n'
play "$menu
key k"
expect_exit 0 "after K"
[ -s "$work/spoken.txt" ] && fail "speech off, and still told: $(cat "$work/spoken.txt")"
[ -n "$(own_errors)" ] && fail "stderr: $(cat "$work/real/err.txt")"
ok "speech not asked for: nothing told, nothing on stderr"

kill "$listener_pid" 2>/dev/null
wait "$listener_pid" 2>/dev/null
rm -f "$work/ssip.sock"
export KVELIN_SPEECH=1
rm -rf "$work/real"
start_real "" 'kvelin.ini=0\r\n0\r\n'
play "$menu
key k"
expect_exit 0 "after K"
[ "$(own_errors | wc -l)" -eq 1 ] && own_errors | grep -q '^kvelin: no speech: ' ||
  fail "stderr, speech asked for where none answers: $(cat "$work/real/err.txt")"
ok "no speech service: one line on stderr ($(own_errors)), and the game as ever"
