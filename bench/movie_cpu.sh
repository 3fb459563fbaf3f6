#!/usr/bin/env bash
# CPU while a 640x480 one-minute MPEG-1 movie plays in the engine (centred; its
# first play-through is at half size, 320x240), side by side with GStreamer's
# own player drawing into an X window of the same size. Both run on one Xvfb;
# the X server's own CPU is reported beside each.
#   bench/movie_cpu.sh [BUILD_DIR] [RUNS] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-3}
window=${3:-20}   # seconds measured, after a 4-second settling time

source "$here/lib.sh"
movie=$(bench_movie 1500)

work=$(mktemp -d)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
bench_private_store
write_store Foreground=Movie "ForegroundImageFileName=$movie" ForegroundMovieCentered=True ImageSpeed=50

bench_xvfb 1024x768x24
export DISPLAY=$bench_display
unset QT_QPA_PLATFORM

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# Prints "<process CPU %> <X server CPU %>" for one program run.
measure() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 4
  local p0 x0 p1 x1 engine
  engine=$(engine_of "$pid")
  p0=$(ticks "$engine"); x0=$(ticks "$xvfb_pid")
  sleep "$window"
  p1=$(ticks "$engine"); x1=$(ticks "$xvfb_pid")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$window" \
    'BEGIN { printf "%.1f %.1f\n", 100 * p / hz / s, 100 * x / hz / s }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/engine"; : > "$work/gst"
for run in $(seq 1 "$runs"); do
  e=$(measure "$build/bin/Lumifram" /s)
  g=$(measure gst-launch-1.0 -q playbin "uri=file://$movie" \
        "video-sink=videoscale ! video/x-raw,width=320,height=240 ! ximagesink" audio-sink=fakesink)
  echo "run $run: engine $e   gst-launch $g   (process% X-server%)"
  echo "$e" >> "$work/engine"; echo "$g" >> "$work/gst"
done

ep=$(cut -d' ' -f1 "$work/engine" | median); ex=$(cut -d' ' -f2 "$work/engine" | median)
gp=$(cut -d' ' -f1 "$work/gst" | median);    gx=$(cut -d' ' -f2 "$work/gst" | median)
echo "median CPU of one core: engine ${ep}% (+X ${ex}%), gst-launch playbin ${gp}% (+X ${gx}%)"
awk -v e="$ep" -v g="$gp" -v ex="$ex" -v gx="$gx" 'BEGIN {
  printf "ratio engine/gst-launch: %.2f process only, %.2f with the X server\n", e / g, (e + ex) / (g + gx) }'
