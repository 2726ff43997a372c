#!/usr/bin/env bash
# Where the game keeps its files, checked with the real program on a virtual X
# server, with HOME and the XDG folders in a scratch home.
#   install_test.sh installed BUILD_FOLDER
#     installs the build into a scratch prefix with a blank in its name,
#     validates the desktop entry, the AppStream metainfo and the manual page,
#     plays the installed game from games/, and finds History.ini in
#     $XDG_DATA_HOME/morrowgate and nothing new in the prefix.
#   install_test.sh package BUILD_FOLDER
#     makes the Debian package from the build, as `cpack -G DEB` does, and
#     checks it with lintian: no error and no warning.
#   install_test.sh build-folder BUILD_FOLDER
#     a copy of the build folder with a History.ini beside the program: the
#     game reads that file and writes it back there, as it always has.
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"

if [[ $# -ne 2 || ! -x "$2/morrowgate" ]]; then
  echo "usage: $0 installed|package|build-folder path/to/build" >&2
  exit 2
fi
mode="$1"
test_name="install test ($mode)"
build="$(realpath "$2")"

if [[ "$mode" == package ]]; then
  scratch_test_start
  (cd "$build" && cpack -G DEB -B "$work" >"$work/cpack" 2>&1) ||
    { cat "$work/cpack" >&2; fail "cpack could not make the package"; }
  debs=("$work"/morrowgate_*.deb)
  [[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || fail "not one package in $work"
  deb="${debs[0]}"
  # Every tag lintian has, overridden ones too (O:), shown on a failure.
  code=0
  lintian --display-level '>=pedantic' --show-overrides --fail-on error,warning "$deb" \
    >"$work/lintian" 2>&1 || code=$?
  if [[ "$code" != 0 ]] || grep -q '^[EW]: ' "$work/lintian"; then
    cat "$work/lintian" >&2
    fail "lintian finds errors or warnings (exit code $code)"
  fi

  # The desktop entry starts the program where the package puts it.
  dpkg-deb -x "$deb" "$work/root"
  entries=("$work"/root/usr/share/applications/*.desktop)
  [[ ${#entries[@]} == 1 && -f "${entries[0]}" ]] || fail "not one desktop entry"
  for key in Exec TryExec; do
    grep -qx "$key=/usr/games/morrowgate" "${entries[0]}" ||
      fail "$key is not /usr/games/morrowgate: $(grep "^$key=" "${entries[0]}")"
  done
  [[ -x "$work/root/usr/games/morrowgate" ]] || fail "no program in /usr/games"
  echo "install test ($mode): passed"
  exit 0
fi

# The game tested is the installed one, not the build's: the test starts as
# window_test_start does, but with its own arguments.
run_on_xvfb 1024x768x24 170 "$mode" "$build"
scratch_test_start

window=""
window_shown() {
  running || fail "the program ended before its window showed"
  window="$(shown_window "$pid")"
}

# Plays PROGRAM in a scratch home until its window shows, then ends it with
# SIGTERM, an orderly close that saves History.ini.
export HOME="$work/home"
export XDG_DATA_HOME="$work/home/data"
export XDG_CONFIG_HOME="$work/home/config"
mkdir -p "$HOME"
play() {
  (cd "$HOME" && exec "$1" --verbose 2>"$work/stderr") &
  pid=$!
  wait_until 60 window_shown || fail "no game window within 60 s"
  wm_class="$(xprop -id "$window" WM_CLASS 2>/dev/null || true)"
  kill -TERM "$pid"
  wait_until 30 stopped || fail "still running 30 s after SIGTERM"
  local code=0
  wait "$pid" || code=$?
  pid=""
  [[ "$code" == 0 ]] || fail "exit code $code"
}

if [[ "$mode" == installed ]]; then
  prefix="$work/scratch prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
  program="$prefix/games/morrowgate"
  [[ -x "$program" ]] || fail "no program in games/"
  [[ ! -e "$prefix/bin" ]] || fail "something was installed in bin/: $(ls "$prefix/bin")"
  for needed in share/morrowgate/images/Text_Readme.gif share/morrowgate/fonts/Default.gif \
      share/morrowgate/sounds/jump.wav share/man/man6/morrowgate.6.gz \
      share/doc/morrowgate/copyright share/doc/morrowgate/changelog.gz; do
    [[ -f "$prefix/$needed" ]] || fail "$needed was not installed"
  done
  [[ -n "$(ls "$prefix/share/morrowgate/Monsters")" ]] || fail "no default monsters installed"
  desktop=("$prefix"/share/applications/*.desktop)
  [[ ${#desktop[@]} == 1 && -f "${desktop[0]}" ]] || fail "not one desktop entry"
  id="$(basename "${desktop[0]}" .desktop)"
  for size in 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" == "${size}x${size}" ]] ||
      fail "no ${size}x${size} icon $icon"
  done
  desktop-file-validate "${desktop[0]}" || fail "the desktop entry is not valid"
  appstreamcli validate --no-net --strict "$prefix/share/metainfo/$id.metainfo.xml" >"$work/as" ||
    { cat "$work/as" >&2; fail "the metainfo is not valid"; }
  grep -qx "StartupWMClass=$id" "${desktop[0]}" || fail "StartupWMClass is not $id"
  # Both name the installed program; Exec quotes it for the blank in the prefix.
  grep -qxF "TryExec=$program" "${desktop[0]}" || fail "TryExec does not name $program"
  grep -qxF "Exec=\"$program\"" "${desktop[0]}" || fail "Exec does not start $program"
  page="$prefix/share/man/man6/morrowgate.6.gz"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" ||
    fail "man cannot show the manual page"
  [[ -z "$warnings" ]] || fail "the manual page has roff warnings: $warnings"

  # The command line of the installed program.
  version="$("$program" --version)" || fail "--version failed"
  [[ "$version" =~ ^morrowgate\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"
  help="$("$program" --help)" || fail "--help failed"
  for text in --record --replay --headless --dump --verbose --version Escape History.ini \
              XDG_DATA_HOME; do
    grep -q -- "$text" <<<"$help" || fail "--help does not mention $text"
  done
  code=0
  "$program" --no-such-option >/dev/null 2>"$work/usage" || code=$?
  [[ "$code" == 2 ]] && grep -q '^usage: morrowgate' "$work/usage" ||
    fail "an unknown option gave exit code $code and no usage"

  # Playing writes only into the scratch home.
  find "$prefix" -printf '%p %s %T@\n' | sort >"$work/prefix-before"
  play "$program"
  grep -qF "game files (images, fonts): $prefix/share/morrowgate" "$work/stderr" ||
    fail "the game did not take its files from $prefix/share/morrowgate"
  [[ -s "$XDG_DATA_HOME/morrowgate/History.ini" ]] ||
    fail "no History.ini in \$XDG_DATA_HOME/morrowgate"
  grep -q "History.ini written to: $XDG_DATA_HOME/morrowgate/History.ini" "$work/stderr" ||
    fail "--verbose does not tell where History.ini is written"
  find "$prefix" -printf '%p %s %T@\n' | sort >"$work/prefix-after"
  diff "$work/prefix-before" "$work/prefix-after" >&2 || fail "playing changed the prefix"
  # The window carries the desktop entry's class, so the desktop shows its name and icon.
  grep -q "\"$id\"\$" <<<"$wm_class" || fail "the window's class is not $id: $wm_class"
else
  # A build folder of its own: the program, its game files and a History.ini
  # that has one of the monsters defeated twice.
  copy="$work/build"
  mkdir -p "$copy"
  cp "$build/morrowgate" "$copy/"
  for folder in images fonts Monsters; do ln -s "$build/$folder" "$copy/$folder"; done
  first="$(find "$build/Monsters/" -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | head -n1)"
  printf '%s,2\r\n' "$first" >"$copy/History.ini"
  play "$copy/morrowgate"
  grep -q "History.ini read from: $copy/History.ini" "$work/stderr" ||
    fail "History.ini was not read from beside the program"
  grep -q "(defeated 2 times)" "$work/stderr" || fail "the stored defeats were not read"
  grep -qxF "$first,2"$'\r' "$copy/History.ini" || fail "the stored defeats were not written back"
  [[ "$(grep -c . "$copy/History.ini")" -gt 1 ]] || fail "History.ini was not rewritten"
  [[ ! -e "$XDG_DATA_HOME/morrowgate" && ! -e "$HOME/.local" ]] ||
    fail "the build folder's game wrote into the home folder"
fi
echo "install test ($mode): passed"
