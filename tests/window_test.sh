#!/usr/bin/env bash
# The real program in a real window on a virtual X server: it opens one
# borderless window titled "Morrowgate" over the whole screen; Escape ends it
# with exit code 0, and so do Alt+F4 and SIGTERM. Usage: window_test.sh path/to/morrowgate
set -euo pipefail

if [[ $# -ne 1 || ! -x "$1" ]]; then
  echo "usage: $0 path/to/morrowgate" >&2
  exit 2
fi
program="$(realpath "$1")"

# Start a virtual X server of a known size and run the rest of the script on it.
if [[ -z "${MORROWGATE_ON_XVFB:-}" ]]; then
  exec env MORROWGATE_ON_XVFB=1 timeout 150 \
    "$(dirname "$(realpath "$0")")/with_xvfb.sh" 1024x768x24 "$0" "$program"
fi
screen_width=1024
screen_height=768

# A copy of the program with its folders, so that the files it writes land in
# a scratch folder and not in the build.
work="$(mktemp -d)"
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$program" "$work/morrowgate"
for folder in Monsters images; do
  if [[ -d "$(dirname "$program")/$folder" ]]; then
    ln -s "$(dirname "$program")/$folder" "$work/$folder"
  fi
done

fail() {
  echo "window test: $*" >&2
  [[ -s "$work/stderr" ]] && sed 's/^/  program: /' "$work/stderr" >&2
  exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds,
# for at most SECONDS of wall-clock time.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  while ((SECONDS < end)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

running() { kill -0 "$pid" 2>/dev/null; }
stopped() { ! running; }

# A message box carries the same title, so every window of that name is looked at.
window=""
geometry=""
covers_screen() {
  running || fail "the program ended before its window covered the screen"
  local candidate
  for candidate in $(xdotool search --name '^Morrowgate$' 2>/dev/null); do
    if window_covers_screen "$candidate"; then
      window="$candidate"
      return 0
    fi
  done
  return 1
}

window_covers_screen() {
  geometry="$(xwininfo -id "$1" 2>/dev/null)" || return 1
  local x y width height state
  x="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")"
  y="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")"
  width="$(awk '/^ *Width:/ {print $2}' <<<"$geometry")"
  height="$(awk '/^ *Height:/ {print $2}' <<<"$geometry")"
  state="$(awk '/Map State:/ {print $3}' <<<"$geometry")"
  [[ "$x" == 0 && "$y" == 0 && "$width" == "$screen_width" && "$height" == "$screen_height" &&
     "$state" == IsViewable ]]
}

# In a sanitizer build, leak checking stays off for the real program: SDL 2.26
# keeps two pixel formats after a texture is drawn and libdbus leaks without a
# session bus, and neither leaves a stack that a suppression could match. The
# unit tests check our own code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start_game() {
  (cd "$work" && exec ./morrowgate 2>"$work/stderr") &
  pid=$!
  wait_until 30 covers_screen ||
    fail "no window named Morrowgate covers the ${screen_width}x${screen_height} screen within 30 s
${geometry:-(no such window)}"
}

expect_clean_exit() {
  local how="$1"
  wait_until 15 stopped || fail "still running 15 s after $how"
  local code=0
  wait "$pid" || code=$?
  pid=""
  [[ "$code" == 0 ]] || fail "exit code $code after $how"
}

# Escape: held for a few frames, so that one frame sees it go down.
start_game
xdotool keydown --window "$window" Escape
sleep 0.2
# Released in the X server, not sent to the window, which may be gone already:
# a key left down there would end the next game as soon as it starts.
xdotool keyup Escape
expect_clean_exit "Escape"

# Alt+F4 and SIGTERM: close requests, which end the game in order.
start_game
xdotool keydown --window "$window" alt+F4
sleep 0.2
xdotool keyup alt+F4
expect_clean_exit "Alt+F4"

start_game
kill -TERM "$pid"
expect_clean_exit "SIGTERM"

echo "window test: passed"
