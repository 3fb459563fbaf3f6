#!/usr/bin/env bash
# The builder's Background and Foreground pages:
#  1. a 24-megapixel JPEG picked as the background: pick to preview painted,
#     median of RUNS, beside a bare scaled decode of the same file to the
#     preview's size in the same process, and the process's peak RSS;
#  2. CPU of the builder while its movie preview plays a 640x480 movie, beside
#     GStreamer's own player drawing into an X window of the preview's size
#     (156x117), both on one Xvfb.
#   bench/builder_pages.sh [BUILD_DIR] [RUNS] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-5}
window=${3:-15}   # seconds of CPU measured, after a 4-second settling time

source "$here/lib.sh"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/lumiframe-bench"
photo="$cache/photo6000x4000.jpg"
mkdir -p "$cache"
if [ ! -s "$photo" ]; then
  convert -size 6000x4000 gradient:tomato-steelblue -attenuate 0.3 +noise Uniform -quality 90 "$photo.part.jpg"
  mv "$photo.part.jpg" "$photo"
fi
movie=$(bench_movie 500)

work=$(mktemp -d)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
bench_private_store

bench_xvfb 1024x768x24
export DISPLAY=$bench_display
unset QT_QPA_PLATFORM

echo "24-megapixel background, $runs picks:"
"$build/bin/builder_pages_probe" pick "$photo" "$runs" 2>/dev/null

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
measure() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 4
  local p0 p1
  p0=$(ticks "$pid")
  sleep "$window"
  p1=$(ticks "$pid")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  awk -v p=$((p1 - p0)) -v hz="$hz" -v s="$window" 'BEGIN { printf "%.1f\n", 100 * p / hz / s }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/builder"; : > "$work/gst"
for run in $(seq 1 3); do
  b=$(measure "$build/bin/builder_pages_probe" movie "$movie")
  g=$(measure gst-launch-1.0 -q playbin "uri=file://$movie" \
        "video-sink=videoscale ! video/x-raw,width=156,height=117 ! ximagesink" audio-sink=fakesink)
  echo "run $run: builder ${b}%   gst-launch ${g}%"
  echo "$b" >> "$work/builder"; echo "$g" >> "$work/gst"
done
bp=$(median < "$work/builder"); gp=$(median < "$work/gst")
echo "movie preview, median CPU of one core: builder ${bp}%, gst-launch playbin ${gp}%"
awk -v b="$bp" -v g="$gp" 'BEGIN { printf "ratio builder/gst-launch: %.2f\n", b / g }'
