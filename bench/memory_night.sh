#!/usr/bin/env bash
# Memory over a night of slides: a slide show of 1-second slides with fades
# over 200 photos of 6 megapixels on a 3840x1080 screen, for SECONDS (an
# hour unless told), under Xvfb. The engine's resident memory is read every
# minute; printed: at 5 minutes (after the first slides settled), at the end,
# and the growth in between per hour. The baseline build runs the same show
# at the same time on an X server of its own.
#   bench/memory_night.sh [BUILD_DIR] [BASELINE_BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
baseline=${2:+$(cd "$2" && pwd)}
seconds=${3:-3600}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
source "$here/lib.sh"

# The photos, made once into the user's cache: ten skies, each in twenty
# hues.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/lumiframe-bench"
photos="$cache/photos200"
if [ ! -e "$photos/.complete" ]; then
  echo "Making 200 photos once into $photos..." >&2
  rm -rf "$photos"
  mkdir -p "$photos"
  for sky in $(seq -w 1 10); do
    convert -size 500x333 plasma:fractal -blur 0x1 "$work/sky.png"
    for hue in $(seq -w 1 20); do
      convert "$work/sky.png" -resize 3000x2000! -modulate 100,100,$((10#$hue * 10)) -quality 90 \
        "$photos/IMG_${sky}${hue}.jpg"
    done
  done
  touch "$photos/.complete"
fi

run() { # NAME BUILD
  local name=$1 engine=$2/bin/Lumifram
  mkdir -p "$work/$name/config/ScreenSaverLumiframe" "$work/$name/runtime"
  chmod 700 "$work/$name/runtime"
  local saved_work=$work
  work="$work/$name"
  write_store Foreground=Slideshow "ForegroundImageFileName=$photos" SlideShowSeconds=1 SlideShowFit=True \
    SlideShowWhole=True SlideShowTransition=Fade SlideShowMonitors=All
  work=$saved_work
  bench_xvfb 3840x1080x24
  pids+=("$xvfb_pid")
  DISPLAY=$bench_display XDG_CONFIG_HOME="$work/$name/config" XDG_RUNTIME_DIR="$work/$name/runtime" \
    "$engine" /s >/dev/null 2>&1 &
  pids+=("$!")
  echo "$!" > "$work/$name/pid"
}
run new "$build"
[ -n "$baseline" ] && run base "$baseline"

rss() { awk '/VmRSS/ { print int($2 / 1024) }' "/proc/$1/status" 2>/dev/null || echo 0; }
names=(new); [ -n "$baseline" ] && names+=(base)
declare -A at5 last
for ((t = 60; t <= seconds; t += 60)); do
  sleep 60
  line="$(date +%H:%M) $((t / 60)) min:"
  for name in "${names[@]}"; do
    mb=$(rss "$(engine_of "$(cat "$work/$name/pid")")")
    last[$name]=$mb
    [ $t -eq 300 ] && at5[$name]=$mb
    line+=" $name ${mb} MB"
  done
  echo "$line"
done
for name in "${names[@]}"; do
  start=${at5[$name]:-0}
  echo "$name: ${start} MB at 5 min, ${last[$name]} MB at $((seconds / 60)) min," \
    "growth $(( (last[$name] - start) * 3600 / (seconds - 300) )) MB an hour"
done
