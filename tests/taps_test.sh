#!/usr/bin/env bash
# Keys tapped far quicker than a frame (down and up again in one go, as
# xdotool sends them) still reach the game: each tap of F takes a phase's
# worth of hit points off the monster's total, and one tap of Escape ends the
# game.
# Usage: taps_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="taps test"

window_test_start 640x480x24 200 "$@"

copy_game "$program" "$work" images
mkdir "$work/Monsters"
convert -size 20x30 'xc:rgb(230,230,60)' "$work/Monsters/1 Block 0.gif" ||
  fail "cannot paint the monster"

(cd "$work" && exec ./morrowgate --dump 1 >"$work/played.txt" 2>"$work/stderr") &
pid=$!

# The risen monster's hit total in the last line of the game's state that
# shows it whole (the program writes its lines in blocks).
total() {
  sed -nE 's/.* state 1 \| man .* state=2 phase=.* total=([-0-9]+) \|.*/\1/p' \
    "$work/played.txt" | tail -n 1
}
has_total() { [[ -n "$(total)" ]]; }
total_is() { [[ "$(total)" == "$1" ]]; }
# Down and up in one command: both reach the game between two of its frames.
tap() {
  wait_until 30 has_focus "$pid" || fail "the game never took the keyboard focus"
  xdotool keydown --delay 0 "$1" keyup --delay 0 "$1"
}

wait_until 90 has_total || fail "the monster did not rise within 90 s"
expected="$(total)"
for taps in 1 2 3 4 5; do
  tap f
  expected=$((expected - 400))
  wait_until 20 total_is "$expected" ||
    fail "tap $taps of F did not reach the game: the total is $(total), not $expected"
done
tap Escape
wait_until 20 stopped || fail "a tap of Escape did not end the game"
code=0
wait "$pid" || code=$?
pid=""
[[ "$code" == 0 ]] || fail "exit code $code"
echo "taps test: passed"
