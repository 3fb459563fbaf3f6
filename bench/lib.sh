# Shared by the benchmark scripts: a store and a runtime folder of their own.
# Source it after setting $here (this folder) and $work (a temporary folder).

# What the benchmarks need beyond the build (ImageMagick for their photos).
bash "$here/../scripts/install-deps" bench

# The engine's own process for a started one's number (engine_of.sh); the
# scripts run under xvfb-run reach it through $BENCH_ENGINE_OF.
export BENCH_ENGINE_OF="$here/engine_of.sh"
engine_of() { "$BENCH_ENGINE_OF" "$1"; }

# Points XDG_CONFIG_HOME and XDG_RUNTIME_DIR into $work.
bench_private_store() {
  mkdir -p "$work/config/ScreenSaverLumiframe" "$work/runtime"
  chmod 700 "$work/runtime" # Qt ignores a runtime folder others can read
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
}

# Writes a finished screen saver: the copyright marker and the "Data" keys of
# a colour background with no password and no sound, then KEY=VALUE lines
# that add to or replace those.
write_store() { # KEY=VALUE...
  local marker
  marker=$(sed -n 's/.*"\(Screen Saver Lumiframe - Copyright[^"]*\)".*/\1/p' "$here/../settings/copyright.h")
  {
    printf '[Copyright]\nCopyright=%s\n\n[Data]\n' "$marker"
    printf '%s\n' 'Password=False' 'PasswordValue=" "' 'Background=Color' 'BackgroundColor=0' \
      'Foreground=None' 'Sound=False' "$@" |
      awk -F= '{ key = $1; if (!(key in value)) order[++n] = key; value[key] = $0 }
               END { for (i = 1; i <= n; i++) print value[order[i]] }'
  } > "$work/config/ScreenSaverLumiframe/ScreenSaverLumiframe.ini"
}

# Two 24-megapixel photos in $work/p24, made by BUILD's bench_pictures, and
# stores of a whole-photo slide show of them 2 seconds apart in
# $work/NAME/ScreenSaverLumiframe (point XDG_CONFIG_HOME at $work/NAME).
bench_two_photos() { # BUILD
  mkdir -p "$work/p24"
  QT_QPA_PLATFORM=offscreen "$1/bin/bench_pictures" --make-photo "$work/p24/a.jpg" 1
  QT_QPA_PLATFORM=offscreen "$1/bin/bench_pictures" --make-photo "$work/p24/b.jpg" 2
}
two_photo_store() { # NAME KEY=VALUE...
  local name=$1; shift
  mkdir -p "$work/$name/ScreenSaverLumiframe"
  write_store Foreground=Slideshow "ForegroundImageFileName=$work/p24" \
    SlideShowSeconds=2 SlideShowFit=True SlideShowWhole=True "$@"
  cp "$work/config/ScreenSaverLumiframe/ScreenSaverLumiframe.ini" "$work/$name/ScreenSaverLumiframe/"
}

# Starts an X server of the benchmark's own at SIZE (WIDTHxHEIGHTxDEPTH) on a
# free display: sets bench_display to its name and xvfb_pid to its process,
# which the script's clean-up stops.
bench_xvfb() { # SIZE
  local n
  for n in $(seq 90 400); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb ":$n" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  bench_display=":$n"
  sleep 1
}

# Prints the path of the benchmarks' 640x480 MPEG-1 movie of FRAMES frames (25
# a second), encoded once into the user's cache.
bench_movie() { # FRAMES
  local cache="${XDG_CACHE_HOME:-$HOME/.cache}/lumiframe-bench"
  local movie="$cache/movie640x480-$(($1 / 25))s.mpg"
  mkdir -p "$cache"
  if [ ! -s "$movie" ]; then
    echo "Encoding the test movie once into $movie" >&2
    gst-launch-1.0 -q videotestsrc pattern=ball num-buffers="$1" \
      ! video/x-raw,width=640,height=480,framerate=25/1 ! videoconvert \
      ! mpeg2enc format=0 bitrate=2000 ! mplex format=0 ! filesink location="$movie.part" >&2
    mv "$movie.part" "$movie"
  fi
  echo "$movie"
}
