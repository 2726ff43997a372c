#!/usr/bin/env bash
# However the real program is ended from outside, it keeps what an orderly end
# keeps: a closed terminal (SIGHUP) ends it in order, a lost display (the
# window killed, the X server gone) saves History.ini and the recording before
# the program ends with code 1, and a save that fails on a full disk ends it
# with a non-zero code, telling which file and why, the old file whole.
# Usage: ends_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="ends test"

if [[ $# -ne 1 || ! -x "$1" ]]; then
  echo "usage: $0 path/to/morrowgate" >&2
  exit 2
fi
program="$(realpath "$1")"

run_on_xvfb 1024x768x24 170 "$program"

work="$(mktemp -d)"
pid=""
server=""
cleanup() {
  end_game
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
copy_game "$program" "$work" Monsters images
# The program's own leak reports would only add noise (see window_test.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The stored history holds a picture that is gone: a save drops its line.
stored=$'gone.gif,5\r\n'

window=""
window_shown() {
  running || fail "the program ended before its window was shown"
  window="$(shown_window "$pid")"
}
# The game has drawn frames: a save now is one of a game under way.
playing() { window_shown && [[ -s "$work/played.txt" ]]; }

# start_game [prefix...]: runs the game in $work with a fresh stored history,
# dumping its state every frame, and recording it when $record says so.
record=(--record game.replay)
start_game() {
  rm -f "$work/History.ini" "$work/game.replay" "$work/played.txt" "$work/stderr"
  printf '%s' "$stored" >"$work/History.ini"
  # Through pipes: a full disk of the game's own must not silence it.
  (cd "$work" && exec "$@" ./morrowgate "${record[@]}" --dump 1) \
    > >(cat >"$work/played.txt") 2> >(cat >"$work/stderr") &
  pid=$!
  wait_until 30 playing || fail "the game did not start within 30 s"
}

# wait_for_end HOW: waits for the program to end and sets $code to its exit code.
code=""
wait_for_end() {
  wait_until 20 stopped || fail "still running 20 s after $1"
  code=0
  wait "$pid" || code=$?
  pid=""
}

expect_saved() {
  local history
  history="$(cat "$work/History.ini")"
  [[ "$history" != *gone.gif* && "$history" == *$',0\r'* ]] ||
    fail "History.ini was not saved after $1: $(od -c "$work/History.ini" | head -n 3)"
  [[ -s "$work/game.replay" ]] || fail "the recording was not saved after $1"
}

# A closed terminal: the game ends in order.
start_game
kill -HUP "$pid"
wait_for_end SIGHUP
[[ "$code" == 0 ]] || fail "exit code $code after SIGHUP"
expect_saved SIGHUP

# The window killed through the window system: the connection to the display breaks.
start_game
xdotool windowkill "$window"
wait_for_end "the window was killed"
[[ "$code" == 1 ]] || fail "exit code $code after the window was killed"
grep -q "connection to the display" "$work/stderr" || fail "no word of the lost display"
expect_saved "the window was killed"

# The X server goes away under the game.
numberFile="$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$numberFile" 2>/dev/null &
server=$!
wait_until 30 test -s "$numberFile" || fail "a second Xvfb did not start"
outer="$DISPLAY"
export DISPLAY=":$(tr -d '[:space:]' <"$numberFile")"
start_game
kill "$server"
wait "$server" 2>/dev/null || true
server=""
wait_for_end "the X server went away"
[[ "$code" == 1 ]] || fail "exit code $code after the X server went away"
expect_saved "the X server went away"
export DISPLAY="$outer"

told_or_stopped() { stopped || grep -q "could not save" "$work/stderr"; }

# A full disk: no file may grow, so the new history cannot be written (and
# nothing else: the failed save alone must fail the run).
record=()
start_game bash -c 'trap "" XFSZ; ulimit -f 0; exec "$@"' limited
hold_keys_until "$pid" 30 Escape told_or_stopped || fail "Escape did not end the game"
# The failed save is told in the game's own window (there is no desktop to
# show a message box) until a key is pressed.
dismiss() { stopped || hold_keys_until "$pid" 5 Return stopped; }
wait_until 30 dismiss || true
wait_for_end "Escape on a full disk"
[[ "$code" != 0 ]] || fail "exit code 0 after a save that failed"
grep -q "could not save the defeat history '.*History.ini'.*File too large" "$work/stderr" ||
  fail "the failed save was not told with its file and reason"
printf '%s' "$stored" | cmp -s - "$work/History.ini" || fail "the stored history was changed"

echo "ends test: passed"
