#!/bin/sh
# Prints what a browser fetches to start the page (index.html, kvelin.js, kvelin.wasm), each
# gzipped as a server would send it, and the total against its 150 KB goal.
site=${1:-build-web/site}
total=0
for f in index.html kvelin.js kvelin.wasm; do
  [ -f "$site/$f" ] || { echo "web-size: no $site/$f"; exit 1; }
  n=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + n))
  printf '  %-12s %7d bytes, %6d gzipped\n' "$f" "$(wc -c < "$site/$f")" "$n"
done
verdict=$([ "$total" -lt $((150 * 1024)) ] && echo "under" || echo "OVER")
printf 'Transfer (gzipped html + js + wasm): %d bytes = %d KB, %s the 150 KB goal\n' "$total" $((total / 1024)) "$verdict"
