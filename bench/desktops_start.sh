#!/usr/bin/env bash
# The engine on the compositors of GNOME and KDE Plasma against sway, on one
# machine, run by run in turn: exec to every output covered (the centre of
# each output red). Each compositor runs headless with two outputs, as the
# session's user (nobody, when run as root), with a session bus of its own:
#   sway:   its headless backend, 800x600 and 640x480; screencopy (cover_probe)
#   KWin:   its virtual backend, 1280x720 twice; its screenshot interface
#           (kwinshot, whose pictures take a few milliseconds each)
#   mutter: nested in an Xvfb of its own, 1280x720 twice; the X server's
#           picture (cover_probe x11)
# Beside each, on KWin and mutter, the floor: floor_window (a bare Qt program
# showing one full-screen red window, on the first output) to its output's
# centre red, which is what the compositor and the toolkit cost alone.
#   bench/desktops_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-10}
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
source "$here/lib.sh"
bench_private_store
write_store BackgroundColor=255
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DISPLAY DBUS_SESSION_BUS_ADDRESS XAUTHORITY

# The programs where the session's user can run them.
mkdir -p "$work/bin" "$work/lib"
cp "$build/bin/Lumifram" "$build/bin/lumifram-picture" "$build/bin/cover_probe" "$build/bin/floor_window" \
   "$build/tests/wayland/kwinshot" "$work/bin/"
cp -r "$build/lib/." "$work/lib/"
# Stripped, as installed (cmake --install --strip): KWin reads a client's
# whole program file when it connects (about 8 ms a megabyte here), and a
# build's debugging information is most of the engine's 21 MB.
strip "$work/bin/Lumifram" "$work/bin/lumifram-picture" "$work/bin/floor_window"
cp /usr/bin/kwin_wayland "$work/bin/" # a copy: the packaged one carries a file capability
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
chmod 755 "$work"
mkdir -p /tmp/.X11-unix 2>/dev/null || true
bin="$work/bin"
config="$XDG_CONFIG_HOME"
[ ${#as_user[@]} -gt 0 ] && chown -R 65534:65534 "$config"

# One runtime folder and session bus per compositor.
session() { # NAME: prints the env words of its session
  local runtime="$work/$1-runtime"
  mkdir -p "$runtime" && chmod 700 "$runtime"
  [ ${#as_user[@]} -gt 0 ] && chown 65534:65534 "$runtime"
  "${as_user[@]}" env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" dbus-daemon --session \
    --address="unix:path=$runtime/bus" --nofork --nopidfile >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -S "$runtime/bus" ] && break; sleep 0.1; done
  echo "PATH=$PATH HOME=$work XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$config XDG_SESSION_TYPE=wayland DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus"
}
wait_socket() { for _ in $(seq 200); do [ -S "$1" ] && return 0; sleep 0.1; done; echo "no $1" >&2; return 1; }

read -ra sway_env <<<"$(session sway)"
printf 'xwayland disable\noutput HEADLESS-1 resolution 800x600 position 0 0\ndefault_border none\n' >"$work/sway.conf"
"${as_user[@]}" env -i "${sway_env[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
wait_socket "$work/sway-runtime/wayland-1"
sway_env+=(WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$(ls "$work"/sway-runtime/sway-ipc.* | head -1)")
"${as_user[@]}" env -i "${sway_env[@]}" swaymsg create_output >/dev/null
"${as_user[@]}" env -i "${sway_env[@]}" swaymsg output HEADLESS-2 resolution 640x480 position 800 0 >/dev/null

read -ra kwin_env <<<"$(session kwin)"
kwin_env+=(XDG_CURRENT_DESKTOP=KDE)
"${as_user[@]}" env -i "${kwin_env[@]}" KWIN_COMPOSE=O2 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
  KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$bin/kwin_wayland" --virtual --width 1280 --height 720 \
  --output-count 2 --socket wayland-kwin --no-lockscreen >"$work/kwin.log" 2>&1 &
pids+=($!)
wait_socket "$work/kwin-runtime/wayland-kwin"
kwin_env+=(WAYLAND_DISPLAY=wayland-kwin)
for _ in $(seq 100); do
  "${as_user[@]}" env -i "${kwin_env[@]}" QT_QPA_PLATFORM=offscreen "$bin/kwinshot" "$work/kwin-runtime/s.png" 2>/dev/null && break
  sleep 0.2
done

read -ra mutter_env <<<"$(session mutter)"
mutter_env+=(XDG_CURRENT_DESKTOP=GNOME)
Xvfb -displayfd 3 -screen 0 2560x720x24 -nolisten tcp -noreset -ac 3>"$work/xvfb.display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/xvfb.display" ] && break; sleep 0.1; done
nested=":$(cat "$work/xvfb.display")"
"${as_user[@]}" env -i "${mutter_env[@]}" DISPLAY="$nested" MUTTER_DEBUG_NUM_DUMMY_MONITORS=2 \
  MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x720 mutter --nested --wayland --wayland-display wayland-mnest \
  >"$work/mutter.log" 2>&1 &
pids+=($!)
wait_socket "$work/mutter-runtime/wayland-mnest"
mutter_env+=(WAYLAND_DISPLAY=wayland-mnest)
sleep 2

results="$work/results"
for ((run = 1; run <= runs; run++)); do
  "${as_user[@]}" env -i "${sway_env[@]}" "$bin/cover_probe" wayland 1 ff0000 -- "$bin/Lumifram" /s |
    sed -n 's/^run  1: covered \([0-9.-]*\).*/sway \1/p' | tee -a "$results" || true
  "${as_user[@]}" env -i "${kwin_env[@]}" QT_QPA_PLATFORM=offscreen "$bin/kwinshot" --cover ff0000 640,360 1920,360 \
    -- "$bin/Lumifram" /s | sed -n 's/^covered /kwin /p' | tee -a "$results" || true
  # The probe watches the nested X server; the engine is the compositor's client.
  "${as_user[@]}" env -i "${mutter_env[@]}" DISPLAY="$nested" "$bin/cover_probe" x11 1 ff0000 640,360 1920,360 \
    -- /usr/bin/env -u DISPLAY "$bin/Lumifram" /s 2>"$work/mutter-engine.log" | sed -n 's/^run  1: covered \([0-9.-]*\).*/mutter \1/p' | tee -a "$results" || true
  "${as_user[@]}" env -i "${kwin_env[@]}" QT_QPA_PLATFORM=offscreen "$bin/kwinshot" --cover ff0000 640,360 \
    -- /usr/bin/env QT_QPA_PLATFORM=wayland "$bin/floor_window" | sed -n 's/^covered /kwin-floor /p' | tee -a "$results" || true
  "${as_user[@]}" env -i "${mutter_env[@]}" DISPLAY="$nested" "$bin/cover_probe" x11 1 ff0000 640,360 \
    -- /usr/bin/env -u DISPLAY QT_QPA_PLATFORM=wayland "$bin/floor_window" |
    sed -n 's/^run  1: covered \([0-9.-]*\).*/mutter-floor \1/p' | tee -a "$results" || true
  sleep 0.5
done
echo
for name in sway kwin mutter kwin-floor mutter-floor; do
  grep "^$name " "$results" | awk -v name="$name" '
    { if ($2 >= 0) v[c++] = $2 }
    function med(a, k,   m, i, j, t) { for (i = 0; i < k; i++) m[i] = a[i]
      for (i = 0; i < k; i++) for (j = i + 1; j < k; j++) if (m[j] < m[i]) { t = m[i]; m[i] = m[j]; m[j] = t }
      return k % 2 ? m[(k - 1) / 2] : (m[k / 2 - 1] + m[k / 2]) / 2 }
    END { printf "%-7s exec to every output covered: median %.1f ms (%d runs)\n", name, med(v, c), c }' |
    tee -a "$work/summary"
done
awk '{ sub(/.*median /, ""); v[NR] = $1 } END { if (v[1] > 0 && v[4] > 0 && v[5] > 0)
  printf "KWin / sway: %.2f   mutter / sway: %.2f   KWin / its floor: %.2f   mutter / its floor: %.2f\n",
         v[2] / v[1], v[3] / v[1], v[2] / v[4], v[3] / v[5] }' "$work/summary"
