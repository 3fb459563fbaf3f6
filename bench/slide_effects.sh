#!/usr/bin/env bash
# What the slide show's effects cost: two 24-megapixel photos, 2 seconds
# apart with fades, whole on the screen, at 1920x1080 and 3840x2160 under
# Xvfb: processor time (% of one core over 10 s, from 5 s on) and key press
# to exit during the show (worst and median), for the plain show (the
# baseline), with the caption and the clock, with the blurred fill, and
# with each slide drifting and zooming.
#   bench/slide_effects.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/lib.sh"
bench_private_store
unset QT_QPA_PLATFORM
engine="$build/bin/Lumifram"

bench_two_photos "$build"
store() { two_photo_store "$1" BackgroundColor=255 SlideShowTransition=Fade "${@:2}"; }
store plain
store captions SlideShowCaption=True SlideShowCaptionFile=True SlideShowClock=True SlideShowClockDate=True
store fill SlideShowFill=Blur
store pan SlideShowPanZoom=True

measure() { # CONFIG SIZE
  XDG_CONFIG_HOME="$1" xvfb-run -a -s "-screen 0 ${2}x24" bash -c '
    "$1" /s & pid=$!
    sleep 5; e=$("$BENCH_ENGINE_OF" $pid); t0=$(awk "{ print \$14 + \$15 }" /proc/$e/stat)
    sleep 10; t1=$(awk "{ print \$14 + \$15 }" /proc/$e/stat)
    kill $pid; wait $pid 2>/dev/null
    echo "$t0 $t1" | awk -v hz="$(getconf CLK_TCK)" "{ printf \"%.1f\", (\$2 - \$1) * 100 / hz / 10 }"
  ' _ "$engine"
}
for size in 1920x1080 3840x2160; do
  echo
  echo "== $size: processor time, % of one core (3 runs each, alternating)"
  for round in 1 2 3; do
    echo "-- plain $(measure "$work/plain" $size); captions and clock $(measure "$work/captions" $size);" \
      "blurred fill $(measure "$work/fill" $size); pan and zoom $(measure "$work/pan" $size)"
  done
  for name in plain captions fill pan; do
    cp "$work/$name/ScreenSaverLumiframe/ScreenSaverLumiframe.ini" "$work/config/ScreenSaverLumiframe/"
    echo "-- $name: key press to exit, $runs runs: $(xvfb-run -a -s "-screen 0 ${size}x24" \
      "$build/bin/keyexit_probe" "$runs" 2000 2000 ff0000 -- "$engine" /s | tail -1)"
  done
done
