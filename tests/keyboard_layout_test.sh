#!/usr/bin/env bash
# The real program on a virtual screen with a French (AZERTY) keyboard layout:
# the key in the place where a QWERTY keyboard has Z (W on AZERTY) charges the
# sword, because the game reads keys by their place, not by their label. Far
# from the monster that key points the way instead, so the swordsman first
# runs up to a small monster of known width.
# Usage: keyboard_layout_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="keyboard layout test"

window_test_start 640x480x24 300 "$@"
clean_more() { setxkbmap -layout us 2>/dev/null || true; }

setxkbmap -layout fr || fail "setxkbmap cannot set the French layout"
copy_game "$program" "$work" images
mkdir "$work/Monsters"
width=20
convert -size "${width}x30" 'xc:rgb(230,230,60)' "$work/Monsters/1 Block 0.gif" ||
  fail "cannot paint the monster"

(cd "$work" && exec ./morrowgate --dump 1 >"$work/played.txt" 2>"$work/stderr") &
pid=$!

has_window() { [[ -n "$(game_windows "$pid")" ]]; }
charging() { grep -Eq ' sword=[1-9]' "$work/played.txt"; }
# The last whole line of the game's state, as "manX monsterX monsterState".
positions() {
  grep ' state 1 | man' "$work/played.txt" | tail -n 1 |
    sed -E 's/.*\| man x=([-0-9.e]+) .*\| monster [^|]* x=([-0-9.e]+) .* state=([0-9]+) phase.*/\1 \2 \3/'
}
# The monster has risen and the swordsman stands within a few units of it.
risen() { [[ "$(positions | cut -d' ' -f3)" == 2 ]]; }
near() {
  positions | awk -v w="$width" '{ exit !($1 > $2 - 6 && $1 < $2 + w + 6) }'
}

wait_until 90 has_window || fail "no window named Morrowgate"
wait_until 120 risen || fail "the monster did not rise"
read -r manX monsterX _ <<<"$(positions)"
arrow=Right
awk -v m="$manX" -v x="$monsterX" 'BEGIN { exit !(x < m) }' && arrow=Left
echo "running $arrow from $manX to $monsterX" >&2
hold_keys_until "$pid" 120 "$arrow" near || fail "the swordsman did not reach the monster: $(positions)"
echo "near: $(positions)" >&2
# On AZERTY the keysym w lies on the key that QWERTY calls Z.
hold_keys_until "$pid" 120 w charging || fail "holding the key in the Z place did not charge the sword"
hold_keys_until "$pid" 30 Escape stopped || fail "Escape did not end the game"
code=0
wait "$pid" || code=$?
pid=""
[[ "$code" == 0 ]] || fail "exit code $code: $(cat "$work/stderr")"
echo "keyboard layout test: passed"
