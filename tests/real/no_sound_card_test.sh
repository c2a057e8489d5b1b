#!/bin/sh
# A machine without a sound card: the program starts and ends silently, and its stderr carries
# none of the audio library's own complaints (ALSA wrote eight lines at every start).
. "$(dirname "$0")/lib.sh" "$@"

if [ -s /proc/asound/cards ] && ! grep -q "no soundcards" /proc/asound/cards; then
  ok "skipped: this machine has a sound card ($(head -n 1 /proc/asound/cards))"
  exit 0
fi
start_display
real_audio=alsa
start_real ""
play 'screenshot menu.png
key k'
expect_exit 0 "after K"
others=$(grep -v '^kvelin: ' "$work/real/err.txt" | head -n 3)
[ -z "$others" ] || fail "stderr carries lines that are not the program's: $others"
ok "started and ended with no sound card; stderr has no line but the program's"
