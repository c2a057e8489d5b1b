#!/bin/sh
# The window scenarios' second try: given only when a sound came late or lasted too long in a
# run where the main thread was held from a processor long enough to move a tone, and said so
# when it passes.
#   retry_rule_test.sh RUN_SCENARIO
set -u
runner=$1
work=$(mktemp -d /tmp/kvelin-retry-rule-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
bad() { echo "FAIL: $*"; status=1; }

# A stand-in scenario: its Nth run reports the Nth of its outcomes, "pass" or "KIND:LONGEST_US".
make_scenario() {
  cat >"$work/fake_test.sh" <<SCRIPT
#!/bin/sh
n=\$(( \$(cat "$work/runs" 2>/dev/null || echo 0) + 1 ))
echo \$n >"$work/runs"
set -- $*
shift \$((n - 1))
[ "\$1" = pass ] && { printf 'failed none\n' >"\$KVELIN_SCENARIO_REPORT"; exit 0; }
printf 'failed %s\ncpu_wait %s 90000\n' "\${1%%:*}" "\${1#*:}" >"\$KVELIN_SCENARIO_REPORT"
exit 1
SCRIPT
  chmod +x "$work/fake_test.sh"
  rm -f "$work/runs" "$work/real-retried.txt"
}

# outcomes | exit code | runs | what the output must say (a grep pattern, - for nothing) | a note in real-retried.txt
while IFS='|' read -r outcomes code runs said noted; do
  [ -n "$outcomes" ] || continue
  make_scenario "$outcomes"
  "$runner" "$work/fake_test.sh" "$work" /bin/true >"$work/out" 2>&1
  rc=$?
  [ "$rc" = "$code" ] || bad "$outcomes: exit code $rc, not $code: $(cat "$work/out")"
  [ "$(cat "$work/runs")" = "$runs" ] || bad "$outcomes: $(cat "$work/runs") runs, not $runs"
  if [ "$said" = - ]; then
    [ ! -s "$work/out" ] || bad "$outcomes: the runner said $(cat "$work/out")"
  else
    grep -q "$said" "$work/out" || bad "$outcomes: the output does not say '$said': $(cat "$work/out")"
  fi
  if [ "$noted" = yes ]; then
    grep -q "fake_test PASSED ON ITS SECOND TRY" "$work/real-retried.txt" 2>/dev/null || bad "$outcomes: no note of the second try"
  else
    [ ! -e "$work/real-retried.txt" ] || bad "$outcomes: a note of a second try that was not made"
  fi
done <<'CASES'
pass|0|1|^fake_test: passed (the main thread waited for a processor (not watched))|no
late:8000 pass|0|2|PASSED ON ITS SECOND TRY.*8.0 ms at once|yes
late:2000 pass|1|1|no second try: a sound came late or lasted too long, but .* only 2.0 ms|no
late:4999 pass|1|1|no second try|no
other:40000 pass|1|1|no second try: a check that the machine's load cannot explain|no
late:8000 late:9000|1|2|failed twice|no
other:8000 late:9000|1|1|no second try|no
none:0 pass|1|1|no second try|no
CASES
[ $status = 0 ] && echo "ok: a second try only for a late or long sound under a hold-up of 5 ms or more, and said so"
exit $status
