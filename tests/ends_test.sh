#!/usr/bin/env bash
# However the real program is ended from outside, it keeps what an orderly end
# keeps: a closed terminal (SIGHUP) ends it in order, while it plays, while it
# is paused without the focus and while it shows a message; a signal's end
# never waits for a key, even when its save fails; a lost display (the window
# killed, the X server gone) saves History.ini, the recording and the sound
# setting before the program ends with code 1, and a save that fails on a
# full disk ends it with a non-zero code, telling which file and why, the old
# file whole.
# Usage: ends_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="ends test"

window_test_start 1024x768x24 170 "$@"
server=""
clean_more() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
}
copy_game "$program" "$work" Monsters images
# The program's own leak reports would only add noise (see window_test.sh).

# The stored history holds a picture that is gone: a save drops its line.
stored=$'gone.gif,5\r\n'

window=""
window_shown() {
  running || fail "the program ended before its window was shown"
  window="$(shown_window "$pid")"
}
# The game has drawn frames: a save now is one of a game under way.
playing() { window_shown && [[ -s "$work/played.txt" ]]; }

# launch [prefix...]: runs the game in $work with a fresh stored history,
# dumping its state every frame, and recording it when $record says so.
record=(--record game.replay)
launch() {
  rm -rf "$work/History.ini" "$work/game.replay" "$work/played.txt" "$work/stderr"
  # With no stored history a folder stands in its place: it cannot be read.
  if [[ -n "$stored" ]]; then printf '%s' "$stored" >"$work/History.ini"; else mkdir "$work/History.ini"; fi
  # Through pipes: a full disk of the game's own must not silence it.
  (cd "$work" && exec "$@" ./morrowgate "${record[@]}" --dump 1) \
    > >(cat >"$work/played.txt") 2> >(cat >"$work/stderr") &
  pid=$!
}
# start_game [prefix...]: launch, then wait until the game plays.
start_game() {
  launch "$@"
  wait_until 30 playing || fail "the game did not start within 30 s"
}
# told TEXT: the game has said TEXT on stderr (its window shows it too).
told() {
  running || fail "the program ended before it said: $1"
  grep -q "$1" "$work/stderr"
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

# A closed terminal while the game waits, unfocused, in its pause.
start_game
root="$(xwininfo -root | awk '/Window id:/ {print $4}')"
xdotool windowfocus --sync "$window"
xdotool windowfocus --sync "$root"
# Paused once no frame arrives for a whole second.
last=-1
paused() {
  running || fail "the program ended while unfocused"
  local now
  now="$(wc -l <"$work/played.txt")"
  [[ "$now" == "$last" ]] && return 0
  last="$now"
  sleep 1
  return 1
}
wait_until 60 paused || fail "the game goes on without the focus"
kill -HUP "$pid"
wait_for_end "SIGHUP in the pause"
[[ "$code" == 0 ]] || fail "exit code $code after SIGHUP in the pause"
expect_saved "SIGHUP in the pause"

# A closed terminal while an error waits in the game's own window (there is
# no desktop to show a message box): a picture whose name makes no sense (an
# empty movement part) ends the game, after its history is saved.
rm "$work/Monsters"
mkdir "$work/Monsters"
cp "$(dirname "$program")/Monsters/$(ls "$(dirname "$program")/Monsters" | head -n 1)" \
  "$work/Monsters/1 Bad  .gif"
stored=$'gone.gif,5\r\n'
launch
wait_until 30 told "makes no sense" || fail "no word of the picture that makes no sense"
wait_until 30 window_shown || fail "the message was not shown"
kill -HUP "$pid"
wait_for_end "SIGHUP with a message shown"
[[ "$code" == 1 ]] || fail "exit code $code after SIGHUP with an error shown"
expect_saved "SIGHUP with a message shown"
rm -rf "$work/Monsters"
ln -s "$(dirname "$program")/Monsters" "$work/Monsters"
stored=$'gone.gif,5\r\n'

# SIGTERM with a save that cannot be made (History.ini unreadable, so this
# run's defeats are not kept): the end tells it on stderr and waits for
# nobody, and the recording is written.
stored=""
launch
wait_until 30 told "could not read the defeat history" ||
  fail "no word of the unreadable history"
# The focus went to the root window in the pause above: the message's window
# takes it back for its key.
wait_until 30 window_shown || fail "the message was not shown"
xdotool windowfocus --sync "$window"
# The message takes only a key pressed once it is up: keys that came before
# are flushed, and a held key's repeats do not count. So Return is tapped,
# again and again, until the game plays (Enter does nothing in play).
dismissed() {
  playing && return 0
  if has_focus "$pid"; then xdotool key Return; else xdotool windowfocus "$window"; fi
  playing
}
wait_until 30 dismissed || fail "the message at start-up did not give way"
kill -TERM "$pid"
wait_for_end "SIGTERM with a failing save"
[[ "$code" == 1 ]] || fail "exit code $code after SIGTERM with a failing save"
grep -q "defeats of this run were not saved" "$work/stderr" || fail "the failed save was not told"
[[ -s "$work/game.replay" ]] || fail "the recording was not saved after SIGTERM"
stored=$'gone.gif,5\r\n'

# The window killed through the window system: the connection to the display
# breaks. The sound switched off with M is kept, as an orderly end keeps it.
export XDG_CONFIG_HOME="$work/config"
start_game
mark="$(wc -l <"$work/played.txt")"
frames_on() { (($(wc -l <"$work/played.txt") > mark + 20)); }
hold_keys_until "$pid" 30 m frames_on || fail "the game did not see M"
xdotool windowkill "$window"
wait_for_end "the window was killed"
[[ "$code" == 1 ]] || fail "exit code $code after the window was killed"
grep -q "connection to the display" "$work/stderr" || fail "no word of the lost display"
expect_saved "the window was killed"
grep -q "^mute = yes" "$work/config/morrowgate/settings.ini" 2>/dev/null ||
  fail "the sound setting was not kept after the window was killed"
unset XDG_CONFIG_HOME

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
