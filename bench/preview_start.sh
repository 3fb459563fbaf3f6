#!/usr/bin/env bash
# The builder's Preview under Xvfb at 1920x1080: from Alt+V on the Finished
# step to the engine's first frame of a blue screen saver, beside the engine
# started alone over the same store (exec to first frame), in one run.
#   bench/preview_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/lib.sh"
bench_private_store
unset QT_QPA_PLATFORM
write_store BackgroundColor=16711680
xvfb() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }
echo "== Preview to first frame, $runs runs"
xvfb "$build/bin/preview_probe" "$runs" 0000ff -- "$build/bin/Screen Saver Lumiframe" | tail -2
echo "== The engine alone over the same store, for the floor"
xvfb "$build/bin/startup_probe" "$runs" 0000ff -- "$build/bin/Lumifram" /s -- "$build/bin/Lumifram" /s | tail -2
