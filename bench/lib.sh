# Shared by the benchmark scripts: a store and a runtime folder of their own.
# Source it after setting $here (this folder) and $work (a temporary folder).

# What the benchmarks need beyond the build (ImageMagick for their photos).
bash "$here/../scripts/install-deps" bench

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
