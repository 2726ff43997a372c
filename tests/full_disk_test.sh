#!/usr/bin/env bash
# On a full disk every file the program writes keeps its old bytes: a
# preview (and --check ends with a non-zero code), a screenshot (F12 leaves no
# cut-off picture), and settings.ini (M, then the end of the game), each with
# a word on stderr that names the file. The disk is a small tmpfs, filled to
# its last byte; mounting one needs root, without which the test is skipped.
# Usage: full_disk_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="full disk test"

window_test_start 1024x768x24 300 "$@"

disk="$work/disk"
clean_more() { umount "$disk" 2>/dev/null || true; }
mkdir -p "$disk"
if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
  echo "$test_name: skipped: mounting a tmpfs is not permitted here"
  exit 77
fi
copy_game "$program" "$work" Monsters images sounds

# The files as the player left them, and their copies off the disk.
mkdir -p "$disk/pictures" "$disk/config/morrowgate" "$work/kept"
convert -size 32x32 xc:'#336699' "$disk/pictures/Morrowgate old.png"
convert -size 32x32 xc:'#996633' "$disk/preview.png"
printf 'mute = no\n# sound off with M, kept from the last time\nvolume = 7\n' \
  >"$disk/config/morrowgate/settings.ini"
# The desktop's pictures folder is named beside the settings folder.
printf 'XDG_PICTURES_DIR="%s/pictures"\n' "$disk" >"$disk/config/user-dirs.dirs"
cp -a "$disk/." "$work/kept/"

# Nothing more fits.
dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null || true
sync
# The sound server's client keeps a link of its own under the config folder,
# whatever the disk holds: that is not the game's file. A folder's size on a
# tmpfs counts its entries, so only files give theirs.
listing() {
  (cd "$disk" && find . -path ./config/pulse -prune -o -type d -printf '%y %P\n' -o \
    -printf '%y %P %s\n' | LC_ALL=C sort)
}
full="$(listing)"

kept_whole() {
  cmp -s "$work/kept/$1" "$disk/$1" || fail "$1 was changed on the full disk"
}

# A preview on the full disk: refused with a word and a non-zero code.
code=0
(cd "$work" && timeout -k 5 60 ./morrowgate --check "Monsters/01 Mud_Imp 0-1-10.gif" \
  --preview "$disk/preview.png" >"$work/stdout" 2>"$work/stderr") || code=$?
((code != 0 && code < 124)) || fail "--preview on a full disk ended with exit code $code"
grep -q 'preview\.png' "$work/stderr" || fail "--preview on a full disk did not say so on stderr"
kept_whole preview.png
[[ "$(listing)" == "$full" ]] || fail "--preview left files behind on the full disk:
$(listing)"

# The game: its pictures folder and its settings on the full disk.
(cd "$work" && exec env HOME="$work" XDG_CONFIG_HOME="$disk/config" \
  XDG_DATA_HOME="$work/data" timeout -k 5 200 ./morrowgate --window 800x600 --dump 1 \
  >"$work/stdout" 2>"$work/stderr") &
pid=$!
playing() {
  running || fail "the game ended before it played"
  grep -q '^frame ' "$work/stdout"
}
wait_until 90 playing || fail "the game did not play within 90 s"
game="$(pgrep -P "$pid" | head -n 1)"
told_screenshot() { grep -q 'screenshot' "$work/stderr"; }
hold_keys_until "$game" 30 F12 told_screenshot || fail "F12 was not answered on stderr"
# M: the game has read its keys while the frames it wrote grew by two blocks.
mark="$(stat -c %s "$work/stdout")"
grown() { (($(stat -c %s "$work/stdout") >= mark + 8192)); }
hold_keys_until "$game" 30 m grown || fail "the game stopped playing while M was held"
told_or_stopped() { stopped || grep -q 'could not save\|cannot save' "$work/stderr"; }
hold_keys_until "$game" 30 Escape told_or_stopped || fail "Escape did not end the game"
# A failed save is told in the game's own window until a key is pressed.
running && { hold_keys_until "$game" 10 Return stopped || true; }
wait_until 30 stopped || fail "the game did not end"
code=0
wait "$pid" || code=$?
pid=""
((code < 124)) || fail "the game ended with exit code $code"

grep -q 'screenshot saved' "$work/stderr" && fail "a screenshot on the full disk was said to be saved"
grep -Eq 'screenshot.*(space|full)|(space|full).*screenshot' "$work/stderr" ||
  fail "the screenshot that failed was not told with its reason"
grep -q 'settings\.ini' "$work/stderr" || fail "the settings that could not be kept were not told"
kept_whole "pictures/Morrowgate old.png"
kept_whole config/morrowgate/settings.ini
[[ "$(listing)" == "$full" ]] || fail "the game left files behind on the full disk:
$(listing)"

echo "$test_name: passed"
