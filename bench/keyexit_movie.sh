#!/usr/bin/env bash
# Key press to the screen given back and to the engine's exit while a movie
# plays (640x480, centred, on a red background), under Xvfb at 1920x1080,
# beside a baseline engine in the same run, alternating (goal: <= 50 ms).
#   bench/keyexit_movie.sh [BUILD_DIR] [BASELINE_BUILD_DIR] [RUNS]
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

movie=$(bench_movie 1500)
write_store BackgroundColor=255 Foreground=Movie "ForegroundImageFileName=$movie" \
  ForegroundMovieCentered=True ImageSpeed=50
engines=("new:$build/bin/Lumifram")
[ -n "$base" ] && engines+=("baseline:$base/bin/Lumifram")
results="$work/results"
for ((run = 1; run <= runs; run++)); do
  for e in "${engines[@]}"; do
    # One run each in turn; the probe waits 2 s into the movie before the key.
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/keyexit_probe" 1 2000 0 ff0000 -- "${e#*:}" /s |
      sed -n "s/^  run  1: /${e%%:*} /p" | tee -a "$results"
  done
done
echo
for e in "${engines[@]}"; do
  name=${e%%:*}
  grep "^$name " "$results" | awk -v name="$name" '
    { for (i = 1; i <= NF; i++) { if ($i == "exit") exit_[n] = $(i + 1); if ($i == "back") back[n] = $(i + 1) } n++ }
    function med(a, k,   m, i, j, t) { for (i = 0; i < k; i++) m[i] = a[i]
      for (i = 0; i < k; i++) for (j = i + 1; j < k; j++) if (m[j] < m[i]) { t = m[i]; m[i] = m[j]; m[j] = t }
      return k % 2 ? m[(k - 1) / 2] : (m[k / 2 - 1] + m[k / 2]) / 2 }
    function worst(a, k,   w, i) { w = 0; for (i = 0; i < k; i++) if (a[i] + 0 > w) w = a[i] + 0; return w }
    END { printf "%-8s key to screen back: median %.1f ms, worst %.1f ms; key to exit: median %.1f ms, worst %.1f ms (%d runs)\n",
          name, med(back, n), worst(back, n), med(exit_, n), worst(exit_, n), n }'
done
