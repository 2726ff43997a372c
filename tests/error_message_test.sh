#!/usr/bin/env bash
# A game that ends in an error, on a virtual X server with no dialog helper:
# the message appears in the game's own window (a screenshot shows its text)
# until a key is pressed; it reaches stderr; the program ends with exit code 1;
# the game's recording is written all the same, and played back without a
# window it ends in the same error, told on stderr. A broken replay gives a
# message and exit code 1 too, never an abort, even under a memory limit.
# Usage: error_message_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="error message test"

window_test_start 1024x768x24 150 "$@"

copy_game "$program" "$work" images
# A monster whose file name makes no sense: the game ends as the world is built.
mkdir "$work/Monsters"
cp "$(find "$(dirname "$program")/Monsters" -name '*.gif' | head -n 1)" "$work/Monsters/9 Name .gif"
message="Movement portion of Filename '9 Name .gif' retrieved from /Monsters folder makes no sense."

# No dialog helper on this desktop, whatever the machine has installed: a
# zenity that fails as one that cannot be started (SDL reads an exit code of
# 128 or more as that; a lower one is a button the player chose).
mkdir "$work/no-helpers"
export PATH="$work/no-helpers:$PATH"
printf '#!/bin/sh\nexit 129\n' >"$work/no-helpers/zenity"
chmod +x "$work/no-helpers/zenity"

# White text pixels in the middle of the screen, where the message stands.
text_pixels() {
  import -window root "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -crop 700x300+162+234 +repage -fill black +opaque white \
    -format '%[fx:int(mean*w*h)]' info:
}
message_shown() {
  running || fail "the program ended before its message was seen"
  local count
  count="$(text_pixels)" || return 1
  ((count > 500))
}

(cd "$work" && exec ./morrowgate --record game.replay >/dev/null 2>"$work/stderr") &
pid=$!
wait_until 40 message_shown || fail "no message text on the screen within 40 s (white pixels: $(text_pixels))"
window="$(shown_window "$pid")" || fail "no window of the game named Morrowgate"
xdotool key --window "$window" space
wait_until 15 stopped || fail "still running 15 s after a key"
code=0
wait "$pid" || code=$?
pid=""
[[ "$code" == 1 ]] || fail "exit code $code, expected 1"
grep -qF "$message" "$work/stderr" || fail "stderr does not give the message"
[[ -s "$work/game.replay" ]] || fail "no replay was saved for the game that ended in an error"

# The recording plays back to the same error, told on stderr.
code=0
(cd "$work" && ./morrowgate --replay game.replay --headless >/dev/null 2>"$work/replayed") ||
  code=$?
[[ "$code" == 1 ]] || fail "the headless replay gave exit code $code, expected 1"
grep -qF "$message" "$work/replayed" || fail "the headless replay did not tell its error: $(cat "$work/replayed")"
grep -q "is not the one this replay" "$work/replayed" && fail "a warning for an unchanged picture"
# Another picture under the same name is told.
printf 'GIF89a' >>"$work/Monsters/9 Name .gif"
(cd "$work" && ./morrowgate --replay game.replay --headless >/dev/null 2>"$work/replayed") || true
grep -qF "the picture '9 Name .gif' in the Monsters folder is not the one this replay was recorded" \
  "$work/replayed" || fail "no warning for a changed picture: $(cat "$work/replayed")"

# A memory limit cannot be set for a sanitizer build, which reserves terabytes.
if grep -qa __asan_init "$program"; then
  echo "error message test: passed (without the memory limit: sanitizer build)"
  exit 0
fi
# A replay that asks for far more frames than it holds, under a memory limit.
printf 'morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 0\nframes 50000000\n\n\n' \
  >"$work/crafted.replay"
code=0
(cd "$work" && ulimit -v 1048576 && ./morrowgate --replay crafted.replay --headless \
  >/dev/null 2>"$work/crafted") || code=$?
[[ "$code" == 1 ]] || fail "the crafted replay gave exit code $code, expected 1: $(cat "$work/crafted")"
grep -q "ends before its last frame" "$work/crafted" || fail "the crafted replay: $(cat "$work/crafted")"
# One that holds them all (ten million empty frames) but needs more memory
# than there is: a message, not an abort.
# Five million frames read before the file turns out short: held as changes,
# they fit the limit, and the replay is refused for what it is.
{
  printf 'morrowgate-replay 1\nseed 1\nscreen 1024 768\nreadme 0\nroster 0\nframes 10000000\n'
  awk 'BEGIN { for (i = 0; i < 5000000; i++) print "20=80 25=81" }'
} >"$work/huge.replay"
code=0
(cd "$work" && ulimit -v 1048576 && ./morrowgate --replay huge.replay --headless \
  >/dev/null 2>"$work/huge") || code=$?
[[ "$code" == 1 ]] || fail "the huge replay gave exit code $code, expected 1: $(cat "$work/huge")"
grep -q "ends before its last frame" "$work/huge" || fail "the huge replay: $(cat "$work/huge")"
echo "error message test: passed"
