#!/usr/bin/env bash
# The engine on a Wayland compositor against the same engine on X11, on one
# machine, alternating run by run: exec to every output covered (the centre
# of each output red) and a key to the engine's exit.
#   Wayland: a headless sway, outputs 800x600 and 640x480 (sway refuses root:
#            as root it runs as nobody, with copies of the programs)
#   X11:     Xvfb at 1440x600, the same points
#   bench/wayland_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-20}
work=$(mktemp -d)
sway_pid=""
trap '[ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$here/lib.sh"
bench_private_store
write_store BackgroundColor=255
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DISPLAY

# The programs where the session's user can run them.
bin="$build/bin" lib="$build/lib"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$work/programs"
  cp "$build/bin/Lumifram" "$build/bin/lumifram-picture" "$build/bin/cover_probe" "$work/programs/"
  mkdir -p "$work/lib" && cp -r "$build/lib/." "$work/lib/"
  mv "$work/programs" "$work/bin"
  bin="$work/bin" lib="$work/lib"
  chown -R 65534:65534 "$work"
  chmod 755 "$work"
  chown -R 0:0 "$work/runtime" # the X11 runs are root's
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi

runtime="$work/wayland-runtime"
mkdir -p "$runtime" && chmod 700 "$runtime"
[ ${#as_user[@]} -gt 0 ] && chown 65534:65534 "$runtime"
printf 'xwayland disable\noutput HEADLESS-1 resolution 800x600 position 0 0\ndefault_border none\n' > "$work/sway.conf"
[ ${#as_user[@]} -gt 0 ] && chown 65534:65534 "$work/sway.conf"
session=(env XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" HOME="$work")
"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 100); do
  ls "$runtime"/sway-ipc.* >/dev/null 2>&1 && ls "$runtime"/wayland-? >/dev/null 2>&1 && break
  sleep 0.1
done
socket=$(basename "$(ls "$runtime"/wayland-? | head -1)")
session+=(WAYLAND_DISPLAY="$socket" SWAYSOCK="$(ls "$runtime"/sway-ipc.* | head -1)")
"${as_user[@]}" "${session[@]}" swaymsg create_output >/dev/null
"${as_user[@]}" "${session[@]}" swaymsg output HEADLESS-2 resolution 640x480 position 800 0 >/dev/null

results="$work/results"
for ((run = 1; run <= runs; run++)); do
  "${as_user[@]}" "${session[@]}" "$bin/cover_probe" wayland 1 ff0000 -- "$bin/Lumifram" /s |
    sed -n 's/^run  1: /wayland /p' | tee -a "$results"
  xvfb-run -a -s "-screen 0 1440x600x24" "$build/bin/cover_probe" x11 1 ff0000 400,300 1120,240 \
    -- "$build/bin/Lumifram" /s | sed -n 's/^run  1: /x11 /p' | tee -a "$results"
done
echo
for system in wayland x11; do
  grep "^$system " "$results" | awk -v name="$system" '
    { if ($3 >= 0) cov[c++] = $3; if ($5 >= 0) ex[e++] = $5 }
    function med(a, k,   m, i, j, t) { for (i = 0; i < k; i++) m[i] = a[i]
      for (i = 0; i < k; i++) for (j = i + 1; j < k; j++) if (m[j] < m[i]) { t = m[i]; m[i] = m[j]; m[j] = t }
      return k % 2 ? m[(k - 1) / 2] : (m[k / 2 - 1] + m[k / 2]) / 2 }
    function worst(a, k,   w, i) { w = 0; for (i = 0; i < k; i++) if (a[i] + 0 > w) w = a[i] + 0; return w }
    END { printf "%-8s exec to every output covered: median %.1f ms (%d runs); key to exit: median %.1f ms, worst %.1f ms (%d runs)\n",
          name, med(cov, c), c, med(ex, e), worst(ex, e), e }' | tee -a "$work/summary"
done
awk '/exec to every/ { sub(/.*covered: median /, ""); v[NR] = $1 } END { if (v[2] > 0) printf "Wayland / X11, exec to covered: %.2f\n", v[1] / v[2] }' "$work/summary"
