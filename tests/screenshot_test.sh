#!/usr/bin/env bash
# The real program on a virtual 1024 x 768 screen: a screenshot shows the
# background, the white frame, the ground band and the red swordsman where the
# display puts them; the game, recorded as a replay, plays back headless to the
# same final state. Usage: screenshot_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="screenshot test"

window_test_start 1024x768x24 420 "$@"

copy_game "$program" "$work" Monsters images

# In a sanitizer build, leak checking stays off for the real program: SDL and
# libdbus leak on their own (see window_test.sh); the unit tests check ours.

# The game still runs, or the test ends with what it said.
expect_running() {
  kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$work/stderr")"
}

# The man's short run as the game wrote it out, as "START STOP LAST": the frame
# he began to run, the first frame after it that he had all but stopped again
# (0 for not yet), and the last frame written. He runs at 0.4 a frame and
# slows down smoothly, never quite to 0. The game writes its lines in blocks,
# so these may lag behind the game, never run ahead of it. Frames, not
# seconds: a busy machine plays fewer frames a second.
run_frames() {
  awk '
    /^frame [0-9]+ state 1 \| man .* sx=[^ ]+ sy=/ {
      match($0, / sx=[^ ]+ /)
      moving = substr($0, RSTART + 4, RLENGTH - 5) + 0 >= 0.1
      if (moving && !start) start = $2
      if (!moving && start && !stop) stop = $2
      last = $2
    }
    END { print start + 0, stop + 0, last + 0 }' "$work/played.txt"
}
ran_for() {
  expect_running
  local start stop last
  read -r start stop last < <(run_frames)
  ((start > 0 && last >= start + $1))
}
stood_for() {
  expect_running
  local start stop last
  read -r start stop last < <(run_frames)
  ((stop > 0 && last >= stop + $1))
}
window_up() {
  expect_running
  covering_window "$pid" 1024 768 >/dev/null
}

(cd "$work" && exec ./morrowgate --record game.replay --dump 1 >"$work/played.txt" \
  2>"$work/stderr") &
pid=$!
wait_until 90 window_up || fail "no window named Morrowgate covers the screen within 90 s"
# A short run to the right, then the camera settles on the standing swordsman.
hold_keys_until "$pid" 90 Right ran_for 50 ||
  fail "the man did not run for 50 frames while Right was held: $(run_frames)"
wait_until 180 stood_for 250 || fail "the man did not stand for 250 frames: $(run_frames)"
import -window root "$work/shot.png"
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
[[ "$code" == 0 ]] || fail "exit code $code after SIGTERM: $(cat "$work/stderr")"
pid=""

# The colour of a screen pixel as "r,g,b".
pixel() {
  convert "$work/shot.png" -format '%[fx:int(255*p{'"$1,$2"'}.r)],%[fx:int(255*p{'"$1,$2"'}.g)],%[fx:int(255*p{'"$1,$2"'}.b)]' info:
}
expect() {
  local got
  got="$(pixel "$1" "$2")"
  [[ "$got" == "$3" ]] || fail "pixel ($1, $2) is $got, expected $3 ($4)"
}

# The view fills the screen less one column; its inner area starts at (1, 1).
expect 400 1 255,255,255 "top border"
expect 400 6 255,255,255 "top border, sixth row"
expect 1 400 255,255,255 "left border"
expect 3 400 255,255,255 "left border, third column"
expect 700 700 192,218,117 "ground band"
# The man stands on the ground at the view's centre: the camera's look-ahead
# from his short run has not quite faded, so allow a few pixels.
man=""
for x in $(seq 504 512); do man+="$(pixel "$x" 617) "; done
[[ "$man" == *255,0,0* ]] || fail "no red swordsman at (504..512, 617): $man"
# Somewhere high in the sky the background shows between the clouds.
sky=0
for x in 20 120 220 320 420 520 620 720 820 920 1000; do
  [[ "$(pixel "$x" 40)" == 213,210,190 ]] && sky=1
done
[[ "$sky" == 1 ]] || fail "no background colour along row 40"
# The recording, played back without a window, ends in the same state.
[[ -s "$work/game.replay" ]] || fail "no replay was written"
(cd "$work" && ./morrowgate --replay game.replay --headless --dump 1 >"$work/replayed.txt") ||
  fail "the headless replay failed"
# The last frame of play in the window (a close request ends a replay one
# frame later than the recorded game) and the same frame played back.
played="$(grep ' state 1 | man' "$work/played.txt" | tail -n 1)"
replayed="$(grep "^${played%% state*} state" "$work/replayed.txt" || true)"
[[ -n "$played" && "$played" == "$replayed" ]] ||
  fail "the replay ended elsewhere:
  played:   $played
  replayed: $replayed"
echo "screenshot test: passed"
