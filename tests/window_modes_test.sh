#!/usr/bin/env bash
# The real program on a virtual 1280 x 1024 X server, in its window modes:
# `--window 800x600` gives an 800 x 600 window titled Morrowgate; Alt+Enter
# makes it cover the screen and brings the window back, and so does F11. With
# the window unfocused for 3 s the game's state does not advance and it uses
# less than 2 % of a core; focused again, it goes on. --scale 2 halves the game
# screen; a display that is not there and a bad scale or size (one under the
# smallest game screen too) are refused.
# Usage: window_modes_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="window modes test"

window_test_start 1280x1024x24 170 "$@"

copy_game "$program" "$work" Monsters images
# stdbuf (line-buffered dumps below) preloads a library of its own before the
# sanitizer runtime, which is harmless here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:verify_asan_link_order=0"
# Screenshots (F12) land in the scratch folder, never in the user's pictures.
export HOME="$work" XDG_CONFIG_HOME="$work/config"

# window_is WIDTH HEIGHT [X Y]: a viewable window of the game has that size
# (and place); it becomes $window. Looked up afresh every time.
window=""
geometry=""
window_is() {
  running || fail "the program ended early"
  local candidate x y width height state
  for candidate in $(game_windows "$pid"); do
    geometry="$(window_geometry "$candidate")" || continue
    read -r x y width height state <<<"$geometry"
    [[ "$width" == "$1" && "$height" == "$2" && "$state" == IsViewable ]] || continue
    [[ $# -lt 4 || ("$x" == "$3" && "$y" == "$4") ]] || continue
    window="$candidate"
    return 0
  done
  return 1
}

# press KEYS WIDTH HEIGHT [X Y]: sends the keys to the window as it is now and
# waits for the window to take the given size.
press() {
  local keys="$1"
  shift
  wait_until 30 window_is_any || fail "the window is gone before $keys"
  xdotool key --window "$window" "$keys"
  wait_until 30 window_is "$@" ||
    fail "after $keys the window is not $1 x $2${3:+ at ($3, $4)}
${geometry:-(no such window)}"
}
window_is_any() {
  running || fail "the program ended early"
  window="$(shown_window "$pid")"
}

frames() { grep -c '^frame ' "$work/stdout" || true; }
# The game's CPU time so far, in clock ticks (all its threads).
cpu_ticks() { awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$pid/stat"; }

# Options that cannot be met are refused with a reason, before any window.
refused() {
  local expected="$1"
  shift
  local code=0
  (cd "$work" && exec ./morrowgate "$@" >/dev/null 2>"$work/refused") || code=$?
  ((code != 0)) || fail "$* was not refused"
  grep -q -- "$expected" "$work/refused" || fail "$* was refused without saying '$expected':
$(cat "$work/refused")"
}
refused "no display 1" --display 1
refused "--scale needs 1 to 8" --scale 9
refused "--window takes a size" --window 800
refused "at most 8192x8192" --window 16384x16384
refused "game.replay' cannot be written (" --record missing/game.replay
refused "cannot be written: it is not a regular file" --record /dev/full
refused "--window needs at least 640x480" --window 600x400

# --scale 2: a game screen of half the display each way, shown full screen.
(cd "$work" && exec ./morrowgate --scale 2 --verbose >/dev/null 2>"$work/stderr") &
pid=$!
wait_until 30 window_is 1280 1024 0 0 || fail "--scale 2 did not cover the screen"
grep -q "game screen 640 x 512 (scale 2)" "$work/stderr" || fail "--scale 2 gave another game screen"
kill -TERM "$pid"
wait_until 15 stopped || fail "still running 15 s after SIGTERM"
wait "$pid" || fail "exit code $? after SIGTERM"
pid=""

(cd "$work" && exec stdbuf -oL ./morrowgate --window 800x600 --dump 1 >"$work/stdout" \
  2>"$work/stderr") &
pid=$!
wait_until 30 window_is 800 600 ||
  fail "no 800 x 600 window titled Morrowgate within 30 s
${geometry:-(no such window)}"

press alt+Return 1280 1024 0 0
press alt+Return 800 600
press F11 1280 1024 0 0
press F11 800 600

# F12: a screenshot in the pictures folder (here $HOME, which has no Pictures).
wait_until 30 window_is_any || fail "the window is gone before F12"
xdotool key --window "$window" F12
shot_saved() { compgen -G "$work/Morrowgate *.png" >/dev/null; }
wait_until 30 shot_saved || fail "F12 saved no screenshot in $work"

# Focus: the window takes it, then the root window does.
wait_until 30 window_is_any || fail "the window is gone before it could take the focus"
xdotool windowfocus --sync "$window"
root="$(xwininfo -root | awk '/Window id:/ {print $4}')"
xdotool windowfocus --sync "$root"
# Paused once no frame arrives for a whole second.
last=-1
paused() {
  running || fail "the program ended while unfocused"
  local now
  now="$(frames)"
  [[ "$now" == "$last" ]] && return 0
  last="$now"
  sleep 1
  return 1
}
wait_until 60 paused || fail "the game goes on without the focus"
before_frames="$(frames)"
before_cpu="$(cpu_ticks)"
start="$(date +%s.%N)"
sleep 3
after_frames="$(frames)"
after_cpu="$(cpu_ticks)"
end="$(date +%s.%N)"
[[ "$after_frames" == "$before_frames" ]] ||
  fail "the game advanced from frame $before_frames to $after_frames without the focus"
share="$(awk -v t="$((after_cpu - before_cpu))" -v hz="$(getconf CLK_TCK)" -v a="$start" -v b="$end" \
  'BEGIN {printf "%.1f", t / hz / (b - a) * 100}')"
awk -v s="$share" 'BEGIN {exit !(s < 2)}' ||
  fail "the paused game used $share % of a core"

wait_until 30 window_is_any || fail "the window is gone before it could take the focus again"
xdotool windowfocus --sync "$window"
goes_on() { (($(frames) > after_frames + 5)); }
wait_until 30 goes_on || fail "the game does not go on when the window has the focus again"

# Escape still ends the game in order.
wait_until 30 window_is_any || fail "the window is gone before Escape"
xdotool keydown --window "$window" Escape
wait_until 15 stopped || fail "still running 15 s after Escape"
xdotool keyup --window "$window" Escape 2>/dev/null || true
code=0
wait "$pid" || code=$?
pid=""
[[ "$code" == 0 ]] || fail "exit code $code after Escape"
echo "window modes test: passed (paused game: $share % of a core)"
