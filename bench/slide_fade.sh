#!/usr/bin/env bash
# What a fade between slides costs, for this build and a baseline build side
# by side: two 24-megapixel photos, 2 seconds apart, whole on the screen, at
# 1920x1080 and 3840x2160 under Xvfb.
#  - processor time of one 1-s fade: (time with fades − time without) over
#    the fades of 10 s, against the floor of one blending pass plus one put
#    a frame over the slide's place for a second (bench/floor_fade.cpp);
#  - peak memory (VmHWM) with fades, against the same show without them
#    (which holds the shown and the next slide only).
# Medians of RUNS rounds, each round alternating the programs.
#   bench/slide_fade.sh [BUILD_DIR] [BASE_BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
base=${2:-}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/lib.sh"
bench_private_store
unset QT_QPA_PLATFORM

bench_two_photos "$build"
two_photo_store fade SlideShowTransition=Fade
two_photo_store none SlideShowTransition=None

# Prints "CPU-SECONDS PEAK-MB" of PROGRAM... over 10 s from 5 s on.
measure() { # CONFIG SIZE PROGRAM...
  local config=$1 size=$2; shift 2
  XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    "$@" & pid=$!
    sleep 5; e=$("$BENCH_ENGINE_OF" $pid); t0=$(awk "{ print \$14 + \$15 }" /proc/$e/stat)
    sleep 10; t1=$(awk "{ print \$14 + \$15 }" /proc/$e/stat)
    peak=$(awk "/VmHWM/ { print \$2 }" /proc/$e/status)
    kill $pid; wait $pid 2>/dev/null
    echo "$t0 $t1 $peak" | awk -v hz="$(getconf CLK_TCK)" "{ printf \"%.3f %.1f\\n\", (\$2 - \$1) / hz, \$3 / 1024 }"
  ' _ "$@"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

builds=("new:$build")
[ -n "$base" ] && builds=("base:$(cd "$base" && pwd)" "${builds[@]}")
for size in 1920x1080 3840x2160; do
  w=${size%x*}; h=${size#*x}
  place_w=$((h * 3 / 2)) # the 3:2 photos, whole: as tall as the screen
  : > "$work/floor"
  for name in "${builds[@]}"; do : > "$work/${name%%:*}.fade"; : > "$work/${name%%:*}.none"; done
  for round in $(seq "$runs"); do
    measure "$work/none" "$size" "$build/bin/floor_fade" "$place_w" "$h" | awk '{ print $1 / 10 }' >> "$work/floor"
    for entry in "${builds[@]}"; do
      label=${entry%%:*}; dir=${entry#*:}
      measure "$work/fade" "$size" "$dir/bin/Lumifram" /s >> "$work/$label.fade"
      measure "$work/none" "$size" "$dir/bin/Lumifram" /s >> "$work/$label.none"
    done
  done
  floor=$(median < "$work/floor")
  echo
  echo "== $size: one blending pass + one put a frame, 1 s: $(printf '%.0f' "$(echo "$floor * 1000" | bc -l)") ms of processor time"
  for entry in "${builds[@]}"; do
    label=${entry%%:*}
    paste "$work/$label.fade" "$work/$label.none" | awk '{ print ($1 - $3) * 1000 / 5 }' > "$work/$label.perfade"
    perfade=$(median < "$work/$label.perfade")
    peak_fade=$(awk '{ print $2 }' "$work/$label.fade" | median)
    peak_none=$(awk '{ print $2 }' "$work/$label.none" | median)
    printf -- '-- %-4s a 1-s fade: %4.0f ms (%.2fx the floor); peak memory with fades %.0f MB, without %.0f MB (%.2fx)\n' \
      "$label" "$perfade" "$(echo "$perfade / ($floor * 1000)" | bc -l)" "$peak_fade" "$peak_none" \
      "$(echo "$peak_fade / $peak_none" | bc -l)"
  done
done
