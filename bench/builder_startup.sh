#!/usr/bin/env bash
# The builder's start: exec to the wizard window mapped with its first
# question drawn, under Xvfb, and its idle memory, side by side with a bare Qt
# dialog of the same size showing the same text (the floor).
#   bench/builder_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/lib.sh"
bench_private_store
unset QT_QPA_PLATFORM
# The question label of step 0 lies at 180,14 (264 x 58) inside the window
# at 131,121: watch its first line.
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -br" \
  "$build/bin/window_probe" "$runs" 311 135 264 14 \
  -- "$build/bin/Screen Saver Lumiframe" -- "$build/bin/floor_dialog"
