#!/bin/sh
# Runs one window scenario. A failure is the program's unless the machine's load is shown to
# explain it, and only then does the scenario get one more try: the check that failed found
# nothing wrong but sounds that came late or lasted too long (fail_late in lib.sh: a held-up
# program switches the speaker late, which only ever lengthens), and the kernel's figures show
# that the program's main thread was kept from a processor for at least 5 ms (KVELIN_HELD_MS)
# at once in that run. Shorter hold-ups are absorbed by the program's pacing (a speaker switch
# made within 5 ms of a Delay's end belongs to that end), so they cannot move a tone.
# A scenario that passed on its second try says so, here and in BUILD_DIR/real-retried.txt.
#   run_scenario.sh SCENARIO BUILD_DIR REALCHECK
set -u
script=$1
build=$2
name=$(basename "$script" .sh)
held_ms=${KVELIN_HELD_MS:-5}
report=$(mktemp "/tmp/kvelin-report-$name-XXXXXX")
trap 'rm -f "$report"' EXIT

# Runs the scenario; sets failed_on, longest_us and total_us from its report.
run() {
  : >"$report"
  KVELIN_SCENARIO_REPORT=$report "$script" "$build" "$3"
  status=$?
  failed_on=other
  longest_us=""
  total_us=0
  while read -r key a b; do
    case $key in
      failed) failed_on=$a ;;
      cpu_wait) longest_us=$a; total_us=$b ;;
    esac
  done <"$report"
  return $status
}
held() {
  if [ -z "$longest_us" ]; then echo "(not watched)"
  else awk -v l="$longest_us" -v t="$total_us" 'BEGIN { printf "%.1f ms at once, %.0f ms in all", l / 1000, t / 1000 }'; fi
}

if run "$@"; then
  echo "$name: passed (the main thread waited for a processor $(held))"
  exit 0
fi
first=$(held)
if [ "$failed_on" != late ]; then
  echo "$name: no second try: a check that the machine's load cannot explain failed (the main thread waited for a processor $first)"
  exit 1
fi
if [ "${longest_us:-0}" -lt $((held_ms * 1000)) ]; then
  echo "$name: no second try: a sound came late or lasted too long, but the main thread waited for a processor only $first, less than the ${held_ms} ms that can move a tone"
  exit 1
fi
echo "$name: a sound came late or lasted too long while the machine held the main thread up ($first); trying once more"
if run "$@"; then
  note="$name PASSED ON ITS SECOND TRY; in the first a sound came late or lasted too long while the main thread waited for a processor $first"
  echo "$note"
  echo "$note" >>"$build/real-retried.txt"
  exit 0
fi
echo "$name failed twice (the second time the main thread waited for a processor $(held))"
exit 1
