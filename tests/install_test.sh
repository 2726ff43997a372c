#!/usr/bin/env bash
# Where the game keeps its files, checked with the real program on a virtual X
# server, with HOME and the XDG folders in a scratch home.
#   install_test.sh installed BUILD_FOLDER
#     installs the build into a scratch prefix, validates the desktop entry,
#     the AppStream metainfo and the manual page, plays the installed game,
#     and finds History.ini in $XDG_DATA_HOME/morrowgate and nothing new in
#     the prefix.
#   install_test.sh build-folder BUILD_FOLDER
#     a copy of the build folder with a History.ini beside the program: the
#     game reads that file and writes it back there, as it always has.
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"

if [[ $# -ne 2 || ! -x "$2/morrowgate" ]]; then
  echo "usage: $0 installed|build-folder path/to/build" >&2
  exit 2
fi
mode="$1"
test_name="install test ($mode)"
build="$(realpath "$2")"

run_on_xvfb 1024x768x24 170 "$mode" "$build"

work="$(mktemp -d)"
pid=""
cleanup() {
  end_game
  rm -rf "$work"
}
trap cleanup EXIT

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
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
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
  prefix="$work/prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
  program="$prefix/bin/morrowgate"
  [[ -x "$program" ]] || fail "no program in bin/"
  for needed in share/morrowgate/images/Text_Readme.gif share/morrowgate/fonts/Default.gif \
      share/morrowgate/sounds/jump.wav \
                share/man/man6/morrowgate.6; do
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
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/morrowgate.6" \
    2>&1 >/dev/null)" || fail "man cannot show the manual page"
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
