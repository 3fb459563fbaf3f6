#!/usr/bin/env bash
# The slide show over a photo library, under Xvfb at 1920x1080:
#  - exec to the first slide with 100 000 small pictures in 1 000 nested
#    folders (subfolders on), against a folder of one picture, alternating
#    (goal: ratio <= 1.2); key press to exit of both;
#  - peak memory (VmHWM) and processor time once listed, against the
#    one-picture folder (goal: <= 20 MB more; about the same CPU);
#  - fades of two 24-megapixel slides: processor time with and without the
#    fade, and key press to exit during fades (goal: worst <= 50 ms);
#  - two monitors (the offscreen platform, in-process): both show slides,
#    key to exit.
#   bench/bench_library.sh [BUILD_DIR] [RUNS]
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

# The library, made once into the user's cache: hard links of one small red
# picture, 100 to a folder, 10 years x 10 months x 10 days.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/lumiframe-bench"
library="$cache/library100k"
if [ ! -e "$library/.complete" ]; then
  echo "Making the library once into $library..."
  rm -rf "$library"
  mkdir -p "$library/seed"
  convert -size 32x24 xc:red "$library/seed/red.png"
  mkdir -p "$library/day"
  # A file of its own for each name of a day: a file takes at most some
  # 65 000 links.
  for i in $(seq -w 1 100); do cp "$library/seed/red.png" "$library/day/IMG_20${i}_photo.png"; done
  for y in $(seq 2010 2019); do
    for m in $(seq -w 1 10); do
      mkdir -p "$library/photos/$y/$m"
      for d in $(seq -w 1 10); do cp -al "$library/day" "$library/photos/$y/$m/$d"; done
    done
  done
  rm -rf "$library/day"
  touch "$library/.complete"
fi
mkdir -p "$work/one"
convert -size 32x24 xc:red "$work/one/red.png"
echo "library: $(find "$library/photos" -type f | wc -l) pictures in $(find "$library/photos" -mindepth 3 -type d | wc -l) folders"

# A store of its own for each: the probe starts both programs with one
# environment.
store() { # NAME KEY=VALUE...
  local name=$1; shift
  mkdir -p "$work/$name/ScreenSaverLumiframe"
  write_store "$@"
  cp "$work/config/ScreenSaverLumiframe/ScreenSaverLumiframe.ini" "$work/$name/ScreenSaverLumiframe/"
}
store lib BackgroundColor=0 Foreground=Slideshow "ForegroundImageFileName=$library/photos" \
  SlideShowSeconds=1 SlideShowFit=True SlideShowSubfolders=True
store one BackgroundColor=0 Foreground=Slideshow "ForegroundImageFileName=$work/one" \
  SlideShowSeconds=1 SlideShowFit=True
xvfb() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }

echo
echo "== Exec to the first slide (red), library against one picture, $runs runs alternating"
xvfb "$build/bin/startup_probe" "$runs" ff0000 \
  -- /usr/bin/env "XDG_CONFIG_HOME=$work/lib" "$engine" /s \
  -- /usr/bin/env "XDG_CONFIG_HOME=$work/one" "$engine" /s | tail -2

# Peak memory (kB) and processor time (% of one core over 10 s, from 5 s on).
measure() { # CONFIG
  XDG_CONFIG_HOME="$1" xvfb bash -c '
    "$1" /s & pid=$!
    sleep 5; e=$("$BENCH_ENGINE_OF" $pid); t0=$(awk "{ print \$14 + \$15 }" /proc/$e/stat)
    sleep 10; t1=$(awk "{ print \$14 + \$15 }" /proc/$e/stat)
    hwm=$(awk "/VmHWM/ { print \$2 }" /proc/$e/status)
    kill $pid; wait $pid 2>/dev/null
    echo "$t0 $t1 $hwm" | awk -v hz="$(getconf CLK_TCK)" "{ printf \"peak %d kB, cpu %.2f%%\", \$3, (\$2 - \$1) * 100 / hz / 10 }"
  ' _ "$engine"
}
echo
echo "== Peak memory and processor time once listed (3 runs, alternating)"
for round in 1 2 3; do
  echo "-- library: $(measure "$work/lib"); one picture: $(measure "$work/one")"
done

echo
echo "== Fades of two 24-megapixel slides, 2 s apart"
mkdir -p "$work/p24"
QT_QPA_PLATFORM=offscreen "$build/bin/bench_pictures" --make-photo "$work/p24/a.jpg" 1
QT_QPA_PLATFORM=offscreen "$build/bin/bench_pictures" --make-photo "$work/p24/b.jpg" 2
store fade BackgroundColor=255 Foreground=Slideshow "ForegroundImageFileName=$work/p24" \
  SlideShowSeconds=2 SlideShowFit=True SlideShowTransition=Fade
store cut BackgroundColor=255 Foreground=Slideshow "ForegroundImageFileName=$work/p24" \
  SlideShowSeconds=2 SlideShowFit=True
for round in 1 2 3; do
  echo "-- fade: $(measure "$work/fade"); cut: $(measure "$work/cut")"
done
cp "$work/fade/ScreenSaverLumiframe/ScreenSaverLumiframe.ini" "$work/config/ScreenSaverLumiframe/"
echo "-- key press to exit during fades, $runs runs"
xvfb "$build/bin/keyexit_probe" "$runs" 2000 2000 ff0000 -- "$engine" /s | tail -1

echo
echo "== Two monitors of 1920x1080 (offscreen, in-process), $runs runs"
write_store BackgroundColor=255 Foreground=Slideshow "ForegroundImageFileName=$work/p24" \
  SlideShowSeconds=2 SlideShowFit=True SlideShowTransition=Fade SlideShowMonitors=All
QT_QPA_PLATFORM=offscreen "$build/bin/bench_monitors" "$runs"
