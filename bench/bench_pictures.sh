#!/usr/bin/env bash
# The slide switch for a 24-megapixel photo stretched to a 1920x1080 screen:
# its time (in process, Google Benchmark) and the whole engine's peak memory,
# each beside the floor, a bare QImageReader decode scaled to the same size.
# With `heic`, a phone's 12-megapixel HEIC photo instead, beside a bare
# libheif decode scaled the same (libheif-examples' heif-enc makes them).
#   bench/bench_pictures.sh [BUILD_DIR] [jpg|heic]
# About a minute. Needs the build's bench_pictures and Lumifram.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
kind=${2:-jpg}
work=$(mktemp -d)
engine_pid=""
cleanup() {
  [ -n "$engine_pid" ] && kill "$engine_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/photos"
source "$here/lib.sh"
bench_private_store
if [ "$kind" = heic ]; then
  echo "Making two 4000x3000 HEIC photos..."
  for p in a b; do
    "$build/bin/bench_pictures" --make-photo "$work/$p.jpg" $([ $p = a ] && echo 1 || echo 2) 4000 3000
    heif-enc -q 80 "$work/$p.jpg" -o "$work/photos/$p.heic" >/dev/null
  done
  shown="1920 1440"
  flag=--heic
  floor_once=--heic-floor-once
else
  echo "Making two 6000x4000 photos..."
  "$build/bin/bench_pictures" --make-photo "$work/photos/a.jpg" 1
  "$build/bin/bench_pictures" --make-photo "$work/photos/b.jpg" 2
  shown="1920 1280"
  flag=""
  floor_once=--floor-once
fi
ls -l "$work/photos" | awk 'NR > 1 { print "  " $9 ": " $5 " bytes" }'

cat > "$work/screens.json" <<'JSON'
{"screens":[{"name":"S1","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}
JSON
export QT_QPA_PLATFORM="offscreen:configfile=$work/screens.json"

echo
echo "== Time: one decode scaled to ${shown/ /x} (floor) and one slide switch (engine)"
"$build/bin/bench_pictures" "$work/photos" $flag --benchmark_report_aggregates_only=true 2>&1 |
  grep -E '^(Benchmark|BM_|-{5})'


# Peak resident memory (VmHWM, KB) of the engine after running SECONDS, into
# $peak (not printed: a subshell would hide the engine from cleanup).
engine_peak() { # SECONDS
  "$build/bin/Lumifram" /s &
  engine_pid=$!
  sleep "$1"
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$(engine_of "$engine_pid")/status")
  kill "$engine_pid"
  wait "$engine_pid" 2>/dev/null || true
  engine_pid=""
}

if [ "$kind" = heic ]; then
  # The engine decodes HEIC in its picture helper, a process of its own: a
  # bare process that decodes once and scales is the floor of like kind.
  echo
  echo "== Whole-process floor: exec, one libheif decode scaled to ${shown/ /x}, exit (5 runs)"
  for i in 1 2 3 4 5; do
    /usr/bin/time -f '%e' "$build/bin/bench_pictures" --heic-floor-once "$work/photos/a.heic" $shown 2>&1 >/dev/null | tail -1
  done | sort -n | awk '{ v[NR] = $1 } END { printf "  median %.0f ms\n", v[3] * 1000 }'
fi

echo
echo "== Peak memory (resident, MB)"
floor_kb=$(/usr/bin/time -f '%M' "$build/bin/bench_pictures" $floor_once "$work/photos/a.$kind" $shown 2>&1 >/dev/null | tail -1)
write_store "Foreground=None"
engine_peak 3
idle_kb=$peak
write_store "Foreground=Slideshow" "ForegroundImageFileName=$work/photos" "SlideShowSeconds=1" "SlideShowFit=True"
engine_peak 7.5
show_kb=$peak
awk -v f="$floor_kb" -v i="$idle_kb" -v s="$show_kb" 'BEGIN {
  printf "  floor: bare process, one scaled decode      %6.1f\n", f / 1024
  printf "  engine, colour background, no foreground     %6.1f\n", i / 1024
  printf "  engine, stretched slide show, 7 switches     %6.1f   (goal <= 80)\n", s / 1024
}'
