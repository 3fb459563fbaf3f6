#!/usr/bin/env bash
# Engine start to first full-screen frame, and key press to exit, under Xvfb,
# side by side with a bare Qt full-screen window (the floor).
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/lib.sh"
bench_private_store
write_store BackgroundColor=255
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build/bin/startup_probe" "$runs" ff0000 -- "$build/bin/Lumifram" /s -- "$build/bin/floor_window"
