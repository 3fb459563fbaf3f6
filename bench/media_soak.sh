#!/usr/bin/env bash
# Soak of media that end almost at once, repeated for minutes: a WAV cut to
# 200 bytes (3.5 ms of audio), a valid 10 ms WAV, a 37-byte MIDI file (each
# with "Repeat the Sound"), and a movie of one frame. For each, the engine
# runs on its own Xvfb; reported are its CPU (% of one core) and resident
# memory at the start and end of the window, and whether a key (XTest) still
# ends it within 5 s. With a second build the two run alternately, case by
# case, as baseline and new.
#   bench/media_soak.sh [BUILD] [SECONDS] [BASELINE_BUILD]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
window=${2:-120}
base=${3:+$(cd "$3" && pwd)}
key="$build/bin/xtest_keys"
[ -x "$key" ] || { echo "build xtest_keys first" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
source "$here/lib.sh"
bench_private_store

media="$work/media"
mkdir -p "$media"
python3 - "$media" <<'PY'
import struct, sys, wave
out = sys.argv[1]
def wav(path, frames):
    w = wave.open(path, 'wb'); w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
    w.writeframes(b''.join(struct.pack('<h', (i * 997) % 20000 - 10000) for i in range(frames)))
    w.close()
wav(out + '/long.wav', 22050)
open(out + '/cut200.wav', 'wb').write(open(out + '/long.wav', 'rb').read()[:200])
wav(out + '/valid10ms.wav', 220)
events = bytes([0, 0xC0, 0, 0, 0x90, 0x3C, 0x40, 1, 0x80, 0x3C, 0x40, 0, 0xFF, 0x2F, 0])
open(out + '/tiny37.mid', 'wb').write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, 96) +
                                      b'MTrk' + struct.pack('>I', len(events)) + events)
PY
gst-launch-1.0 -q videotestsrc num-buffers=1 ! video/x-raw,width=160,height=120,framerate=25/1 \
  ! jpegenc ! avimux ! filesink location="$media/oneframe.avi"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

# Prints "<CPU %> <RSS kB at start> <RSS kB at end> <ended by key: yes|no>".
run_case() { # ENGINE STORE-KEY=VALUE...
  local engine=$1; shift
  write_store "$@"
  bench_xvfb 800x600x24
  DISPLAY=$bench_display QT_QPA_PLATFORM= "$engine" /s >/dev/null 2>&1 &
  local pid=$! t0 t1 r0 r1 ended=no engine
  sleep 3
  engine=$(engine_of "$pid")
  t0=$(ticks "$engine"); r0=$(rss "$engine")
  sleep "$window"
  t1=$(ticks "$engine"); r1=$(rss "$engine")
  DISPLAY=$bench_display "$key" Escape
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || { ended=yes; break; }
    sleep 0.1
  done
  [ "$ended" = yes ] || kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""
  awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$window" -v r0="$r0" -v r1="$r1" -v e="$ended" \
    'BEGIN { printf "%5.1f%%  RSS %6.1f -> %6.1f MB  ended by key: %s\n", 100 * t / hz / s, r0 / 1024, r1 / 1024, e }'
}

sound() { echo Sound=True "SelectedSound=$media/$1" RepeatSound=True; }
cases=("cut200.wav|$(sound cut200.wav)" "valid10ms.wav|$(sound valid10ms.wav)"
       "tiny37.mid|$(sound tiny37.mid)"
       "oneframe.avi|Foreground=Movie ForegroundImageFileName=$media/oneframe.avi ForegroundMovieCentered=True")
echo "each case: ${window} s measured after 3 s; CPU of one core"
for entry in "${cases[@]}"; do
  name=${entry%%|*}; keys=${entry#*|}
  # shellcheck disable=SC2086
  [ -n "$base" ] && echo "$(printf '%-14s baseline' "$name") $(run_case "$base/bin/Lumifram" $keys)"
  # shellcheck disable=SC2086
  echo "$(printf '%-14s new     ' "$name") $(run_case "$build/bin/Lumifram" $keys)"
done
