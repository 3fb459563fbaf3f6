#!/usr/bin/env bash
# What a slide show and a hostile picture cost the engine's responsiveness,
# under Xvfb at 1920x1080, each beside a baseline engine in the same run:
#  - key press to exit during stretched slide switches of 24- and
#    100-megapixel photos, and of 12-megapixel HEIC ones (median and worst
#    of RUNS; goal <= 50 ms worst);
#  - processor time of a one-picture folder, beside a colour background;
#  - first frame with 30000 files in the slide folder, beside a colour
#    background (goal: ratio <= 1.1);
#  - key press to exit with each hostile file as a centred background and as
#    the floating picture.
#   bench/bench_slides.sh [BUILD_DIR] [BASELINE_BUILD_DIR] [RUNS]
# Without a baseline build only this build is measured. Several minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
base=${2:-}
[ -n "$base" ] && base=$(cd "$base" && pwd)
runs=${3:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/lib.sh"
bench_private_store
unset QT_QPA_PLATFORM

engines=("new:$build/bin/Lumifram")
[ -n "$base" ] && engines+=("baseline:$base/bin/Lumifram")

echo "Making photos and hostile files..."
mkdir -p "$work/p24" "$work/p100" "$work/one" "$work/many" "$work/hostile"
QT_QPA_PLATFORM=offscreen "$build/bin/bench_pictures" --make-photo "$work/p24/a.jpg" 1
QT_QPA_PLATFORM=offscreen "$build/bin/bench_pictures" --make-photo "$work/p24/b.jpg" 2
QT_QPA_PLATFORM=offscreen "$build/bin/bench_pictures" --make-photo "$work/p100/a.jpg" 1 12240 8160
QT_QPA_PLATFORM=offscreen "$build/bin/bench_pictures" --make-photo "$work/p100/b.jpg" 2 12240 8160
# Phone photos: 12 megapixels in HEIC, decoded in the picture helper.
mkdir -p "$work/p12heic"
for p in a b; do
  QT_QPA_PLATFORM=offscreen "$build/bin/bench_pictures" --make-photo "$work/$p.jpg" $([ $p = a ] && echo 1 || echo 2) 4000 3000
  heif-enc -q 80 "$work/$p.jpg" -o "$work/p12heic/$p.heic" >/dev/null
done
cp "$work/p24/a.jpg" "$work/one/only.jpg"
for i in $(seq -w 1 30000); do : > "$work/many/note$i.txt"; done
cp "$work/p24/a.jpg" "$work/many/zz.jpg"
QT_QPA_PLATFORM=offscreen "$build/bin/bench_pictures" --make-hostile "$work/hostile"

# All on one X server: the probe's keys reach whichever engine runs.
xvfb() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }

echo
echo "== Key press to exit during stretched slide switches (1 s apart), $runs runs each"
for size in 24 100 12heic; do
  write_store BackgroundColor=255 Foreground=Slideshow "ForegroundImageFileName=$work/p$size" \
    SlideShowSeconds=1 SlideShowFit=True
  for e in "${engines[@]}"; do
    echo "-- ${size} MP, ${e%%:*}"
    xvfb "$build/bin/keyexit_probe" "$runs" 1000 1000 ff0000 -- "${e#*:}" /s | tail -1
  done
done

# Processor time (user + system, % of one core) of the engine over SECONDS.
cpu_of() { # ENGINE SECONDS
  xvfb bash -c '
    "$1" /s & pid=$!
    sleep 1; e=$("$BENCH_ENGINE_OF" $pid); t0=$(awk "{ print \$14 + \$15 }" /proc/$e/stat)
    sleep "$2"; t1=$(awk "{ print \$14 + \$15 }" /proc/$e/stat)
    kill $pid; wait $pid 2>/dev/null
    echo "$t0 $t1 $2" | awk -v hz="$(getconf CLK_TCK)" "{ printf \"%.2f\", (\$2 - \$1) * 100 / hz / \$3 }"
  ' _ "$1" "$2"
}

echo
echo "== Processor time, % of one core over 10 s (3 runs, alternating)"
for e in "${engines[@]}"; do
  for round in 1 2 3; do
    write_store BackgroundColor=255 Foreground=Slideshow "ForegroundImageFileName=$work/one" \
      SlideShowSeconds=1 SlideShowFit=True
    one=$(cpu_of "${e#*:}" 10)
    write_store BackgroundColor=255
    colour=$(cpu_of "${e#*:}" 10)
    echo "-- ${e%%:*}: one-picture folder ${one}%, colour background ${colour}%"
  done
done

echo
echo "== First frame: 30000 files in the slide folder against a colour background"
mkdir -p "$work/colour/ScreenSaverLumiframe"
write_store BackgroundColor=255
cp "$work/config/ScreenSaverLumiframe/ScreenSaverLumiframe.ini" "$work/colour/ScreenSaverLumiframe/"
write_store BackgroundColor=255 Foreground=Slideshow "ForegroundImageFileName=$work/many" \
  SlideShowSeconds=5 SlideShowFit=True
for e in "${engines[@]}"; do
  echo "-- ${e%%:*} (engine: 30000 files; floor: colour background)"
  xvfb "$build/bin/startup_probe" 10 ff0000 -- "${e#*:}" /s -- \
    /usr/bin/env "XDG_CONFIG_HOME=$work/colour" "${e#*:}" /s | grep -iE "start|ratio|frame"
done

echo
echo "== Key press to exit with a hostile picture (3 runs each, key 1 s after the first frame)"
for f in "$work"/hostile/*; do
  name=$(basename "$f")
  for role in background floating; do
    if [ $role = background ]; then
      write_store BackgroundColor=255 Background=Image BackgroundImage=Centered \
        "BackgroundImageFileName=$f"
    else
      write_store BackgroundColor=255 Foreground=Image "ForegroundImageFileName=$f" \
        ImageSpeed=90 ImageStep=5 ForegroundVaporTrail=False
    fi
    for e in "${engines[@]}"; do
      printf -- "-- %s as %s, %s: " "$name" "$role" "${e%%:*}"
      xvfb "$build/bin/keyexit_probe" 3 1000 0 ff0000 -- "${e#*:}" /s | tail -1
    done
  done
done
