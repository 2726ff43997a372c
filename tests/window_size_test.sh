#!/usr/bin/env bash
# The game at the window's size, on a virtual 1920 x 1080 screen:
# `--window 1024x768` gives a 1024 x 768 game screen drawn 1:1 into the
# window, whose picture equals the game's own screenshot (F12) pixel for
# pixel; after Alt+Enter the screen shows that picture at 1x (no larger whole
# multiple fits), centred, with black all around. F12 says so over the
# picture for a while, never in the saved file. Without the focus the window
# shows the picture dimmed with "Paused" on it and in its title. A game screen
# under 640 x 480 is refused. Usage: window_size_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="window size test"

window_test_start 1920x1080x24 300 "$@"

copy_game "$program" "$work" Monsters images
# Screenshots (F12) land in the scratch folder, never in the user's pictures.
export HOME="$work" XDG_CONFIG_HOME="$work/config"

# Too small a game screen is refused with a reason.
refused() {
  local expected="$1" code=0
  shift
  (cd "$work" && exec ./morrowgate "$@" >/dev/null 2>"$work/refused") || code=$?
  ((code != 0)) || fail "$* was not refused"
  grep -q -- "$expected" "$work/refused" || fail "$* was refused without saying '$expected':
$(cat "$work/refused")"
}
refused "--window needs at least 640x480" --window 639x480
refused "--window needs at least 640x480" --window 640x479
refused "smaller than 640x480" --window 1024x768 --scale 2
refused "smaller than the 640 x 480" --scale 3

# The game's stderr comes through a pipe, read line by line, so that the test
# can stop the game the moment it says a screenshot is saved: the window then
# still shows the picture that was saved, before the next frame.
mkfifo "$work/stderr.pipe"
exec 3<>"$work/stderr.pipe"
(cd "$work" && exec ./morrowgate --window 1024x768 --verbose >/dev/null 2>"$work/stderr.pipe") &
pid=$!

# window_is WIDTH HEIGHT X Y: a viewable window of the game has that geometry;
# it becomes $window. Looked up afresh every time.
window=""
window_is() {
  running || fail "the program ended early"
  local candidate
  for candidate in $(game_windows "$pid"); do
    if [[ "$(window_geometry "$candidate")" == "$3 $4 $1 $2 IsViewable" ]]; then
      window="$candidate"
      return 0
    fi
  done
  return 1
}
# The game's stderr so far, into $work/stderr; true once LINE has come.
said() {
  local line
  while read -r -t 0.1 -u 3 line; do
    echo "$line" >>"$work/stderr"
    [[ "$line" == *"$1"* ]] && return 0
  done
  return 1
}
wait_until 30 window_is 1024 768 448 156 || fail "no 1024 x 768 window in the middle of the screen"
wait_until 30 said "game screen 1024 x 768" || fail "--window 1024x768 gave another game screen"

# capture WIDTH HEIGHT X Y FILE: the picture of the window of that geometry.
capture() {
  wait_until 30 window_is "$1" "$2" "$3" "$4" || fail "the window is not $1 x $2 at ($3, $4)"
  import -window "$window" "$5"
}
# has_colour AREA RRGGBB: the area (WxH+X+Y) of now.png holds that colour.
has_colour() {
  [[ "$(convert "$work/now.png" -crop "$1" +repage txt:-)" == *"#$2"* ]]
}
# The window's geometry ("WIDTH HEIGHT X Y", as window_is takes it) and where
# the 1024 x 768 picture lies in it.
geometry=(1024 768 448 156)
picture_x=0
picture_y=0
# notice_shown: the screenshot notice's dark panel shows in the picture's sky.
notice_shown() {
  capture "${geometry[@]}" "$work/now.png" || return 1
  has_colour "1024x8+$picture_x+$((picture_y + 70))" 182030
}
notice_gone() { ! notice_shown; }

# same_as_shot: F12, the game stopped as soon as it has saved the file, and
# the window's picture then is the saved one in its place, all else black. The
# next frame may come before the game is stopped: then again.
differ="no try"
same_as_shot() {
  wait_until 30 notice_gone || fail "the screenshot notice stays up"
  wait_until 30 window_is "${geometry[@]}" || fail "the window is not ${geometry[*]}"
  # What the game said before (an earlier F12) is not this F12's answer.
  while said "screenshot saved as"; do :; done
  xdotool key --window "$window" F12
  local line end=$((SECONDS + 30)) shot=""
  while ((SECONDS < end)); do
    read -r -t 1 -u 3 line || continue
    echo "$line" >>"$work/stderr"
    if [[ "$line" == "morrowgate: screenshot saved as "* ]]; then
      kill -STOP "$pid"
      shot="${line#morrowgate: screenshot saved as }"
      break
    fi
  done
  [[ -n "$shot" ]] || fail "F12 saved no screenshot"
  capture "${geometry[@]}" "$work/window.png"
  kill -CONT "$pid"
  [[ "$(identify -format '%w %h' "$shot")" == "1024 768" ]] || fail "the screenshot is not 1024 x 768"
  convert -size "${geometry[0]}x${geometry[1]}" xc:black "$shot" \
    -geometry "+$picture_x+$picture_y" -composite "$work/expected.png"
  differ="$(compare -metric AE "$work/expected.png" "$work/window.png" null: 2>&1)" || true
  [[ "$differ" == 0 ]]
}
# The window at first; then the whole screen, the same picture in its middle.
wait_until 90 same_as_shot || fail "the window's picture is not the screenshot ($differ pixels differ)"
# The notice shows for two seconds after the F12 that saves.
wait_until 30 notice_gone || fail "the screenshot notice stays up"
wait_until 30 window_is "${geometry[@]}" || fail "the window is gone before F12"
xdotool key --window "$window" F12
wait_until 30 notice_shown || fail "F12 shows no notice over the picture"

xdotool key --window "$window" alt+Return
wait_until 30 window_is 1920 1080 0 0 || fail "Alt+Enter did not cover the screen"
geometry=(1920 1080 0 0)
picture_x=448
picture_y=156
wait_until 90 same_as_shot ||
  fail "full screen is not the screenshot at 1x in the middle ($differ pixels differ)"
xdotool key --window "$window" alt+Return
wait_until 30 window_is 1024 768 448 156 || fail "Alt+Enter did not bring the window back"

# Without the focus: the title says so, the picture is dimmed (the white frame
# of the view at half) with "Paused" in the middle; with it, all as before.
pixel() {
  convert "$work/now.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
paused_title() { xdotool search --all --pid "$pid" --name '^Morrowgate \(Paused\)$' >/dev/null 2>&1; }
xdotool windowfocus --sync "$window"
xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')"
wait_until 30 paused_title || fail "the title does not say Paused without the focus"
dimmed() {
  capture 1024 768 448 156 "$work/now.png"
  [[ "$(pixel 400 1)" == 127,127,127 ]] &&
    has_colour 1024x8+0+380 182030
}
wait_until 30 dimmed || fail "the paused window is not dimmed with a caption: frame $(pixel 400 1)"
wait_until 30 window_is 1024 768 448 156 || fail "the window is gone while paused"
xdotool windowfocus --sync "$window"
playing() {
  capture 1024 768 448 156 "$work/now.png"
  ! paused_title && [[ "$(pixel 400 1)" == 255,255,255 ]]
}
wait_until 30 playing || fail "the window does not show the game again with the focus back"

kill -TERM "$pid"
wait_until 15 stopped || fail "still running 15 s after SIGTERM"
code=0
wait "$pid" || code=$?
pid=""
[[ "$code" == 0 ]] || fail "exit code $code after SIGTERM"
echo "window size test: passed"
