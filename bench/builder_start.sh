#!/usr/bin/env bash
# The builder under Xvfb, in three parts (all by default):
#  first   exec to the wizard window mapped with its first question drawn, and
#          its idle memory, beside a bare Qt dialog of the same size showing
#          the same text (the floor);
#  start   start with a full restore (24-megapixel background and foreground
#          pictures, a slide folder, a sound) to the wizard window shown,
#          beside a start on an empty store, alternating; the peak memory of
#          each;
#  finish  Finish with the confirmation suppressed and a password typed (so
#          that its digest is made) to the process's end.
#   bench/builder_start.sh [BUILD_DIR] [RUNS] [all|first|start|finish] [BASELINE_BUILD]
# With a baseline build, `first` measures it too, beside the floor and beside
# this build, run by run in the same session.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-10}
what=${3:-all}
baseline=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/lib.sh"
bench_private_store
unset QT_QPA_PLATFORM

if [ "$what" = all ] || [ "$what" = first ]; then
  echo "== first question: A = the builder, B = a bare Qt dialog"
  # The question label of step 0 lies at 180,14 (264 x 58) inside the window
  # at 131,121: watch its first line.
  xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -br" \
    "$build/bin/window_probe" "$runs" 311 135 264 14 \
    -- "$build/bin/Screen Saver Lumiframe" -- "$build/bin/floor_dialog"
  if [ -n "$baseline" ]; then
    echo "== first question: A = the baseline builder, B = a bare Qt dialog"
    xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -br" \
      "$build/bin/window_probe" "$runs" 311 135 264 14 \
      -- "$baseline/bin/Screen Saver Lumiframe" -- "$build/bin/floor_dialog"
    echo "== first question: A = the builder, B = the baseline builder"
    xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -br" \
      "$build/bin/window_probe" "$runs" 311 135 264 14 \
      -- "$build/bin/Screen Saver Lumiframe" -- "$baseline/bin/Screen Saver Lumiframe"
  fi
fi
[ "$what" = first ] && exit 0

# Two 6000x4000 photos (noise, so that the JPEG is as large as a real one),
# a slide folder and a sound.
mkdir -p "$work/media/slides"
convert -size 6000x4000 xc: +noise Random -quality 90 "$work/media/background.jpg"
convert -size 6000x4000 plasma:fractal -quality 90 "$work/media/foreground.jpg"
cp "$work/media/foreground.jpg" "$work/media/slides/one.jpg"
cp "$here/../tests/data/chime.wav" "$work/media/chime.wav"

write_store Background=Image BackgroundImage=Centered "BackgroundImageFileName=$work/media/background.jpg" \
  Foreground=Image "ForegroundImageFileName=$work/media/foreground.jpg" ImageSpeed=50 ImageStep=3 \
  ForegroundVaporTrail=True Sound=True "SelectedSound=$work/media/chime.wav" RepeatSound=False
printf '\n[Settings]\nIntroductionScreen=DontShowIntro\nConfirmScreen=DontShow\n' \
  >> "$work/config/ScreenSaverLumiframe/ScreenSaverLumiframe.ini"
mkdir -p "$work/empty"
export QT_XCB_GL_INTEGRATION=none

if [ "$what" = all ] || [ "$what" = start ]; then
echo "== start: A = full restore, B = empty store"
xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/bin/builder_probe" start "$runs" "$work/config" "$work/empty" -- "$build/bin/Screen Saver Lumiframe"
fi
[ "$what" = start ] && exit 0

echo "== Finish with the confirmation suppressed, a password typed"
xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/bin/builder_probe" finish "$runs" "$work/config" -- "$build/bin/Screen Saver Lumiframe"
