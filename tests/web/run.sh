#!/bin/sh
# Runs one page scenario in one browser engine: tests/web/run.sh SCENARIO SITE_DIR BUILD_DIR [ENGINE]
# (chromium, the default, firefox or webkit); SCENARIO is a file of scenarios/, or of this folder
# (repeat_loads, run by hand). Skips (exit 77) when the site has not been built
# (make test builds it; a bare ctest may not have) or when the scenario says it cannot run in the
# engine; installs the pinned packages first when they are missing. Firefox and WebKit get a
# sound server of their own (PulseAudio with a null sink), WebKit an X display with a window
# manager; both are stopped when the scenario ends.
set -u
here=$(cd "$(dirname "$0")" && pwd)
scenario=$1
site=$2
build=$3
engine=${4:-chromium}
script="$here/scenarios/$scenario.mjs"
[ -f "$script" ] || script="$here/$scenario.mjs"
if [ ! -f "$site/index.html" ]; then
  echo "SKIP: no site in $site (make web builds it, make test too)"
  exit 77
fi
"$here/install.sh" || { echo "FAIL: the test packages are missing"; exit 1; }
[ "$engine" = chromium ] && exec node "$script" "$site" "$build" chromium

work=$(mktemp -d "${TMPDIR:-/tmp}/kvelin-web-env-XXXXXX")
pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  for pid in $pids; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() { echo "FAIL: $*"; exit 1; }
# start_display, start_window_manager and wait_for
. "$here/../../tools/x-display.sh"

# The sound server: a sink that plays into nothing, on a socket of this run's own.
for tool in pulseaudio pactl; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh installs it)"
done
mkdir -p "$work/pulse"
HOME="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  --disable-shm=yes --use-pid-file=no --log-target=stderr \
  -L "module-null-sink sink_name=kvelin_null" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" >"$work/pulse.log" 2>&1 &
pids="$pids $!"
export PULSE_SERVER="unix:$work/pulse/native"
wait_for 100 pactl info >/dev/null 2>&1 || fail "the sound server did not start: $(tail -n 5 "$work/pulse.log")"

if [ "$engine" = webkit ]; then
  for tool in Xvfb xprop; do
    command -v $tool >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh installs it)"
  done
  start_display 1920x1440
  pids="$pids $xvfb_pid"
  start_window_manager
  pids="$wm_pid $pids"
fi
node "$script" "$site" "$build" "$engine"
rc=$?
exit $rc
