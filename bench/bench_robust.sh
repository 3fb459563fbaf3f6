#!/usr/bin/env bash
# The slide show over what users point it at besides a tidy photo folder,
# this build against a baseline build, side by side in one run, under Xvfb
# at 1920x1080:
#  - peak memory (VmHWM) with a slide folder of 400 000 entries, once listed
#    (goal: about 40 bytes a picture beyond a folder of one picture);
#  - exec to the first slide behind 2 000 empty .jpg files, the one photo
#    sorted last (goal: about one slide interval, 1 s, like one picture);
#  - key press to exit with the slide folder on a share that stopped
#    answering (a FUSE mount whose server never replies; needs root).
#   bench/bench_robust.sh [BUILD_DIR] BASELINE_BUILD_DIR [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
baseline=$(cd "${2:?a baseline build folder}" && pwd)
runs=${3:-5}
work=$(mktemp -d)
hung="$work/nas"
cleanup() {
  # Closing the server's end first fails every call on the share at once
  # (a stat of a hung mount would wait for ever).
  exec 9>&- || true
  umount -l "$hung" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/lib.sh"
bench_private_store
unset QT_QPA_PLATFORM
xvfb() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }
store() { # NAME KEY=VALUE...
  local name=$1; shift
  mkdir -p "$work/$name/ScreenSaverLumiframe"
  write_store "$@"
  cp "$work/config/ScreenSaverLumiframe/ScreenSaverLumiframe.ini" "$work/$name/ScreenSaverLumiframe/"
}

echo "Making a folder of 400 000 entries..."
mkdir -p "$work/big" "$work/one" "$work/empties"
(cd "$work/big" && seq -f "IMG_%06g.jpg" 1 400000 | xargs touch)
convert -size 32x24 xc:red "$work/big/zz.png"
convert -size 32x24 xc:red "$work/one/red.png"
(cd "$work/empties" && seq -f "a%04g.jpg" 1 2000 | xargs touch)
cp "$work/one/red.png" "$work/empties/z.png"
common=(BackgroundColor=0 Foreground=Slideshow SlideShowSeconds=1 SlideShowFit=True)
store big "${common[@]}" "ForegroundImageFileName=$work/big"
store one "${common[@]}" "ForegroundImageFileName=$work/one"
store empties "${common[@]}" "ForegroundImageFileName=$work/empties"

peak() { # ENGINE CONFIG: peak kB 8 s after the start
  XDG_CONFIG_HOME="$2" xvfb bash -c '
    "$1" /s & pid=$!; sleep 8; e=$("$BENCH_ENGINE_OF" $pid)
    awk "/VmHWM/ { print \$2 }" /proc/$e/status; kill $pid; wait $pid 2>/dev/null' _ "$1"
}
echo
echo "== Peak memory (kB), 400 000 entries against one picture, 3 rounds"
for round in 1 2 3; do
  for b in "$baseline" "$build"; do
    printf '%s: big %s, one %s\n' "$([ "$b" = "$build" ] && echo this || echo baseline)" \
      "$(peak "$b/bin/Lumifram" "$work/big")" "$(peak "$b/bin/Lumifram" "$work/one")"
  done
done

echo
echo "== Exec to the first slide (red) behind 2 000 empty files, $runs runs alternating: this, then baseline"
echo "   ('engine' is this build, 'floor' the baseline; 0 runs: no slide within the probe's 10 s)"
xvfb "$build/bin/startup_probe" "$runs" ff0000 \
  -- /usr/bin/env "XDG_CONFIG_HOME=$work/empties" "$build/bin/Lumifram" /s \
  -- /usr/bin/env "XDG_CONFIG_HOME=$work/empties" "$baseline/bin/Lumifram" /s | tail -2
echo "-- the same with one picture, for the floor"
xvfb "$build/bin/startup_probe" "$runs" ff0000 \
  -- /usr/bin/env "XDG_CONFIG_HOME=$work/one" "$build/bin/Lumifram" /s \
  -- /usr/bin/env "XDG_CONFIG_HOME=$work/one" "$baseline/bin/Lumifram" /s | tail -2

echo
echo "== Key press to exit, slide folder on a share that does not answer, $runs runs"
if [ "$(id -u)" -ne 0 ] || [ ! -e /dev/fuse ]; then
  echo "skipped: needs root and /dev/fuse"
  exit 0
fi
mkdir -p "$hung"
exec 9<>/dev/fuse
mount -t fuse.hung -o fd=9,rootmode=40000,user_id=0,group_id=0 hung "$hung"
store hung BackgroundColor=255 Foreground=Slideshow SlideShowSeconds=1 "ForegroundImageFileName=$hung/photos"
cp "$work/hung/ScreenSaverLumiframe/ScreenSaverLumiframe.ini" "$work/config/ScreenSaverLumiframe/"
for b in "$build" "$baseline"; do
  echo "-- $([ "$b" = "$build" ] && echo this || echo baseline):"
  timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/keyexit_probe" "$runs" 300 200 ff0000 -- "$b/bin/Lumifram" /s | tail -1 ||
    echo "no exit within 120 s"
done
