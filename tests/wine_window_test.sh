#!/usr/bin/env bash
# The Windows game, unpacked from its zip, under Wine on a virtual X server:
# it opens a window titled "Morrowgate", Escape ends it with exit code 0, and
# it keeps History.ini in the player's folder in the roaming application data,
# not beside the program, writing no morrowgate.log while its stderr is
# connected. A default monster copied under a name outside ASCII into the
# player's Monsters folder is checked playable (--check, no window) and joins
# the roster (--verbose) and History.ini under that name.
#   wine_window_test.sh build-win/Morrowgate-<version>-windows-x64.zip
#   wine_window_test.sh path/to/the/unpacked/folder
# It uses the shared Wine prefix in ~/.cache/morrowgate/windows/wine (making
# one takes long), empties its Morrowgate folder first, and ends every Wine
# process of that prefix at the end.
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="wine window test"

if [[ $# -ne 1 || ! -e "$1" ]]; then
  echo "usage: $0 Morrowgate-<version>-windows-x64.zip | unpacked-folder" >&2
  exit 2
fi
game_source="$(realpath "$1")"
run_on_xvfb 1024x768x24 600 "$game_source"
scratch_test_start
# A timeout or Ctrl+C still cleans up.
trap 'exit 143' TERM INT

wine=/usr/lib/wine/wine64
[[ -x "$wine" ]] || fail "no $wine (./install-deps --test installs Wine)"
# shellcheck source=windows/wine-env.sh
source "$(dirname "$(realpath "$0")")/../windows/wine-env.sh"
# Wine's processes outlive the program (wineserver, its services); they end
# with the test, whatever happens.
clean_more() { "$(dirname "$wine")/wineserver" -k 2>/dev/null || true; }

# The game in a folder of its own, so that whatever it writes beside the
# program shows.
if [[ -d "$game_source" ]]; then
  mkdir "$work/unpacked"
  cp -R "$game_source/." "$work/unpacked"
else
  unzip -q "$game_source" -d "$work/unpacked" || fail "cannot unpack $game_source"
fi
program="$(find "$work/unpacked" -maxdepth 2 -name morrowgate.exe -type f -print -quit)"
game="${program%/morrowgate.exe}"
[[ -n "$game" ]] || fail "no morrowgate.exe in $game_source"
monsters=("$game"/Monsters/*.gif)
[[ -f "${monsters[0]}" ]] || fail "no default monster in $game/Monsters"

# The player's folder, as Wine names the user's roaming application data. A
# drive of the prefix is its dosdevices/<letter>: link.
appdata_windows="$("$wine" cmd.exe /c 'echo %APPDATA%' </dev/null 2>"$work/stderr" | tr -d '\r')" ||
  true
[[ "$appdata_windows" == [A-Za-z]:\\* ]] ||
  fail "Wine names no application data folder in $WINEPREFIX (got '$appdata_windows')"
drive="${appdata_windows:0:1}"
appdata_folder="${appdata_windows:2}"
appdata="$WINEPREFIX/dosdevices/${drive,,}:${appdata_folder//\\//}"
appdata="$(realpath -e "$appdata" 2>/dev/null)" ||
  fail "there is no folder $appdata for '$appdata_windows'"
player="$appdata/Morrowgate"
player_windows="$appdata_windows\\Morrowgate"
# Only ever the game's folder in this prefix is removed.
[[ "$player" == "$(realpath "$WINEPREFIX")"/drive_c/users/*/AppData/Roaming/Morrowgate ]] ||
  fail "the player's folder $player is not in the roaming application data of $WINEPREFIX"
rm -rf "$player"

# A monster whose name is no ANSI text on most systems: a dash and an umlaut.
monster="Drache – Ölberg.gif"
mkdir -p "$player/Monsters"
cp "${monsters[0]}" "$player/Monsters/$monster"

# --check plays no game and opens no window.
picture_windows="$player_windows\\Monsters\\$monster"
code=0
(cd "$game" && exec "$wine" ./morrowgate.exe --check --quiet "$picture_windows" \
  </dev/null >"$work/stdout" 2>"$work/stderr") || code=$?
[[ "$code" == 0 ]] || fail "--check --quiet '$picture_windows' ended with exit code $code"
verdict="$(tr -d '\r' <"$work/stdout")"
[[ "$verdict" == "$picture_windows: playable" ]] ||
  fail "--check --quiet does not find '$monster' playable: '$verdict'"

# A replay restores the roster it was recorded with, so --verbose lists the
# player's own monsters only in a game that is played: the windowed run.
window_up() {
  if stopped; then
    code=0
    wait "$pid" || code=$?
    pid=""
    fail "the program ended with exit code $code before its window showed"
  fi
  shown_window "$pid" >/dev/null
}

# Without a window manager nobody moves the keyboard focus: the X server
# leaves it following the pointer (PointerRoot, which xdotool names 1), and
# Wine hands the keys to the active window. So the pointer goes onto the game
# window, as a player's would.
game_centre() {
  local window geometry x y width height
  window="$(shown_window "$pid")" || return 1
  geometry="$(window_geometry "$window")" || return 1
  read -r x y width height _ <<<"$geometry"
  echo "$((x + width / 2)) $((y + height / 2))"
}
pointer_on_game() {
  local window geometry x y width height px py
  window="$(shown_window "$pid")" || return 1
  geometry="$(window_geometry "$window")" || return 1
  read -r x y width height _ <<<"$geometry"
  read -r px py < <(xdotool getmouselocation 2>/dev/null |
    sed -n 's/^x:\([0-9-]*\) y:\([0-9-]*\) .*/\1 \2/p') || return 1
  ((px >= x && px < x + width && py >= y && py < y + height))
}
keys_reach_game() {
  has_focus "$pid" && return 0
  [[ "$(focused_window)" == 1 ]] || return 1
  pointer_on_game && return 0
  local centre
  centre="$(game_centre)" || return 1
  # shellcheck disable=SC2086 # two numbers
  xdotool mousemove $centre
  pointer_on_game
}

(cd "$game" && exec "$wine" ./morrowgate.exe --window --verbose \
  </dev/null >"$work/stdout" 2>"$work/stderr") &
pid=$!
# Wine starts slowly on a busy machine, the first time in a prefix above all.
wait_until 120 window_up || fail "no window named Morrowgate shows within 120 s"
wait_until 30 keys_reach_game || fail "the keyboard does not reach the game window"
# Escape stays down until the game has ended: it reads the keys once a frame,
# and a frame may take long on a busy machine.
xdotool keydown Escape
wait_until 30 stopped || true
xdotool keyup Escape
stopped || fail "still running 30 s after Escape"
code=0
wait "$pid" || code=$?
pid=""
[[ "$code" == 0 ]] || fail "exit code $code after Escape"

[[ -f "$player/History.ini" ]] || fail "no History.ini in $player after the game ended"
[[ ! -e "$game/History.ini" ]] || fail "the game kept History.ini beside morrowgate.exe, not in the player's folder"
if [[ -e "$player/morrowgate.log" ]]; then
  sed 's/^/  morrowgate.log: /' "$player/morrowgate.log" >&2
  fail "the game wrote its messages to morrowgate.log although its stderr reached the test"
fi
grep -qF "/Monsters/$monster (defeated 0 times)" "$work/stderr" ||
  fail "--verbose lists no monster '$monster' in the roster"
tr -d '\r' <"$player/History.ini" | grep -qxF "$monster,0" || {
  sed 's/^/  History.ini: /' "$player/History.ini" >&2
  fail "History.ini has no line '$monster,0'"
}

echo "wine window test: passed"
