#!/bin/sh
# The display goes away under the running program (the X server ends): the run log is on the
# disk and whole, the settings and the game record as they were left, one line on stderr, exit code 1.
. "$(dirname "$0")/lib.sh" "$@"

# The log is whole: its header, step lines numbered from 0 each closed with OK! but the last,
# which ends with its five blanks and no line end; $1 is the text of that last step.
expect_whole_log() {
  log="$work/real/kvelin.log"
  [ "$(tail -c 1 "$log" | od -An -c | tr -d ' ')" != '\n' ] || fail "the log's last line has a line end"
  awk -v last="$1" '
    { sub(/\r$/, "") }
    NR == 1 { if ($0 != "Logovaci soubor programu Kvelinada? (verze 1.12)") { print "bad header"; exit 1 }; next }
    { n = NR - 2; text = $0; sub(/^\376 [0-9]+ -> Pamet: [0-9]+ \(Blok: [0-9]+\)   /, "", text)
      if (index($0, "\376 " n " -> ") != 1) { print "line " NR " is not step " n; exit 1 }
      closed = text ~ /     OK!$/; open = text ~ /     $/ && !closed; step = text; sub(/     (OK!)?$/, "", step) }
    !closed && !open { print "line " NR " is not a step line"; exit 1 }
    open { opened++ }
    END { if (opened != 1 || !open) { print "the last line is not the only open one"; exit 1 }
          if (step != last) { print "the open step is \"" step "\", not \"" last "\""; exit 1 } }' "$log" >"$work/log-check.txt" ||
    fail "the run log is not whole: $(cat "$work/log-check.txt")"
}

# Like start_real, with a silent sound device that writes nothing on stderr.
start_quiet() {
  new_run "" "$@"
  make_game_dir "$work/real" "$@"
  ln -s "$game/kvelin" "$work/real/kvelin"
  (cd "$work/real" && SDL_AUDIODRIVER=dummy ./kvelin >out.txt 2>err.txt; echo $? >rc.txt) &
  prog_pid=$!
  find_window
}

# The X server goes; the program must see it and end.
lose_display() {
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

expect_lost_display_end() {
  expect_exit 1 "after the display went"
  [ "$(wc -l <"$work/real/err.txt")" = 1 ] || fail "stderr holds $(wc -l <"$work/real/err.txt") lines, not one"
  grep -q "^kvelin: the display is gone" "$work/real/err.txt" || fail "stderr says $(cat "$work/real/err.txt")"
  leftovers=$(cd "$work/real" && ls -A | grep -vxE "$1")
  [ -z "$leftovers" ] || fail "files left that a run does not leave: $leftovers"
}

# At the main menu: the settings file keeps its bytes.
start_display
start_quiet 'kvelin.ini=1\r\n0\r\n'
wait_for 100 grep -q "Nakresleni menu pozadi" "$work/real/kvelin.log" || fail "the main menu did not come"
sleep 0.5
lose_display
expect_lost_display_end 'HELP.TXT|credits.tex|kvelin|kvelin.ini|kvelin.log|record.dat|out.txt|err.txt|rc.txt'
expect_whole_log "Nakresleni menu pozadi"
expect_file kvelin.ini '1\r\n0\r\n'
expect_file record.dat '0'
ok "a lost display at the main menu: exit 1, one line on stderr, the log whole, the settings as they were"

# In the new-game menu the game record is open: it holds this pass's player line, and no
# unfinished rewrite stays beside it.
rm -rf "$work/real" "$work/display"
start_display
start_quiet 'kvelin.ini=0\r\n0\r\n' 'zaznam.spk=# an older record\r\n'
wait_for 100 grep -q "Nakresleni menu pozadi" "$work/real/kvelin.log" || fail "the main menu did not come"
play 'key h'
wait_for 100 grep -q "Kresli se pozadi a polozky pro menu Nova hra" "$work/real/kvelin.log" ||
  fail "the new-game menu did not come"
sleep 0.5
lose_display
expect_lost_display_end 'HELP.TXT|credits.tex|kvelin|kvelin.ini|kvelin.log|record.dat|zaznam.spk|out.txt|err.txt|rc.txt'
expect_whole_log "Kresli se pozadi a polozky pro menu Nova hra"
expect_file kvelin.ini '0\r\n0\r\n'
grep -q "Hru za" "$work/real/zaznam.spk" || fail "the game record holds $(od -c "$work/real/zaznam.spk" | head -n 3)"
ok "a lost display in the new-game menu: the game record whole with its player line, nothing left beside it"
