#!/usr/bin/env bash
# CPU use of the floating image, a 64x64 picture moving 5 pixels a tick,
# over 10 s: speed 99 (a 1 ms timer) and 50 (50 ms), with and without its
# trail, on the offscreen platform and under Xvfb, both 1920x1080. The
# engine's own CPU time (user + system) as a share of one core; an engine
# with no foreground shows the floor.
#   bench/bench_float.sh [BUILD_DIR] [SECONDS] [offscreen|xvfb|both]
# About two minutes with the defaults (10 s, both).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-10}
platforms=${3:-both}
work=$(mktemp -d)
engine_pid="" xvfb_pid=""
cleanup() {
  [ -n "$engine_pid" ] && kill "$engine_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/lib.sh"
bench_private_store
"$build/bin/bench_pictures" --make-bmp "$work/float.bmp" 64 64
cat > "$work/screens.json" <<'JSON'
{"screens":[{"name":"S1","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}
JSON


# CPU time in nanoseconds of all the engine's threads, from the scheduler
# (/proc/PID/stat counts 10 ms ticks, too coarse for 1% of 10 s).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f", sum }'; }

# Percent of one core the engine uses over $seconds, after 2 s to settle,
# into $result (not printed: a subshell would hide the engine from cleanup).
measure() {
  "$build/bin/Lumifram" /s &
  engine_pid=$!
  sleep 2
  local before after engine
  engine=$(engine_of "$engine_pid")
  before=$(cpu_ns "$engine")
  sleep "$seconds"
  after=$(cpu_ns "$engine")
  kill "$engine_pid"
  wait "$engine_pid" 2>/dev/null || true
  engine_pid=""
  result=$(awk -v a="$after" -v b="$before" -v s="$seconds" \
    'BEGIN { printf "%5.2f%%", 100 * (a - b) / 1e9 / s }')
}

run_all() { # PLATFORM-LABEL
  write_store "Foreground=None"
  measure
  printf '  %-10s no foreground (floor)       %s\n' "$1" "$result"
  for speed in 99 50; do
    for trail in True False; do
      write_store "Foreground=Image" "ForegroundImageFileName=$work/float.bmp" \
        "ImageSpeed=$speed" "ImageStep=5" "ForegroundVaporTrail=$trail"
      label="speed $speed, trail $trail"
      goal=$([ "$speed" = 99 ] && echo "goal <= 10%" || echo "goal <= 1%")
      measure
      printf '  %-10s %-27s %s   (%s)\n' "$1" "$label" "$result" "$goal"
    done
  done
}

echo "== CPU of one core over ${seconds} s"
if [ "$platforms" != xvfb ]; then
  QT_QPA_PLATFORM="offscreen:configfile=$work/screens.json" run_all offscreen
fi
[ "$platforms" = offscreen ] && exit 0

if command -v Xvfb >/dev/null; then
  bench_xvfb 1920x1080x24
  DISPLAY="$bench_display" QT_QPA_PLATFORM=xcb run_all Xvfb
fi
