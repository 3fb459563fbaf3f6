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
mkdir -p "$work/config/ScreenSaverLumiframe" "$work/runtime"
chmod 700 "$work/runtime"
marker=$(sed -n 's/.*"\(Screen Saver Lumiframe - Copyright[^"]*\)".*/\1/p' "$here/../settings/copyright.h")
cat > "$work/config/ScreenSaverLumiframe/ScreenSaverLumiframe.ini" <<INI
[Copyright]
Copyright=$marker

[Data]
Password=False
PasswordValue=" "
Background=Color
BackgroundColor=255
Foreground=None
Sound=False
INI
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build/bin/startup_probe" "$runs" ff0000 -- "$build/bin/Lumifram" /s -- "$build/bin/floor_window"
