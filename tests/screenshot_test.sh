#!/usr/bin/env bash
# The real program on a virtual 1024 x 768 screen: a screenshot shows the
# background, the white frame, the ground band and the red swordsman where the
# display puts them. Usage: screenshot_test.sh path/to/morrowgate
set -euo pipefail

program="$(realpath "$1")"
if [[ -z "${MORROWGATE_ON_XVFB:-}" ]]; then
  exec env MORROWGATE_ON_XVFB=1 timeout 120 \
    xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$program" "$work/morrowgate"
for folder in Monsters images; do
  ln -s "$(dirname "$program")/$folder" "$work/$folder"
done

fail() {
  echo "screenshot test: $*" >&2
  exit 1
}

(cd "$work" && exec ./morrowgate 2>"$work/stderr") &
pid=$!
# The camera settles on the standing swordsman within a few seconds.
sleep 6
kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$work/stderr")"
import -window root "$work/shot.png"
kill -TERM "$pid"
wait "$pid" || fail "exit code $? after SIGTERM"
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
# The man stands at the view's centre column (or one left of it), on the ground.
man="$(pixel 511 617)$(pixel 510 617)"
[[ "$man" == *255,0,0* ]] || fail "no red swordsman at (510..511, 617): $man"
# Somewhere high in the sky the background shows between the clouds.
sky=0
for x in 20 120 220 320 420 520 620 720 820 920 1000; do
  [[ "$(pixel "$x" 40)" == 213,210,190 ]] && sky=1
done
[[ "$sky" == 1 ]] || fail "no background colour along row 40"
echo "screenshot test: passed"
