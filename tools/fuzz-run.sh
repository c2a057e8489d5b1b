#!/bin/sh
# Builds the fuzz targets with clang in build-fuzz and runs each for a while.
#   tools/fuzz-run.sh [SECONDS_EACH] [TARGET...]   (default: 8 seconds, every target)
# New inputs go to build-fuzz/corpus/<target>, findings to build-fuzz/findings/<target>;
# the seeds in fuzz/corpus/<target> are only read. A finding fails the run. It works from any
# current directory; JOBS sets the build's parallel jobs (default: every processor).
set -e
cd "$(dirname "$(readlink -f "$0")")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
secs=${1:-8}
[ $# -gt 0 ] && shift
targets=${*:-"textfile settings highscore help credits fonts sim_script"}
[ -f build-fuzz/CMakeCache.txt ] ||
  cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKVELIN_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers >/dev/null
status=0
for t in $targets; do
  work=$root/build-fuzz/corpus/$t
  found=$root/build-fuzz/findings/$t
  mkdir -p "$work" "$found"
  echo "== fuzz_$t for ${secs}s"
  if ! "$root/build-fuzz/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$found/" -print_final_stats=1 "$work" "$root/fuzz/corpus/$t" \
      >"$root/build-fuzz/fuzz_$t.log" 2>&1; then
    echo "fuzz_$t FOUND A FAULT; see $root/build-fuzz/fuzz_$t.log and $found/"
    tail -40 "$root/build-fuzz/fuzz_$t.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$root/build-fuzz/fuzz_$t.log" | tail -2
  fi
done
exit $status
