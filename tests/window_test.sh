#!/usr/bin/env bash
# The real program in a real window on a virtual X server: it opens one
# borderless window titled "Morrowgate" over the whole screen; Escape ends it
# with exit code 0, and so do Alt+F4 and SIGTERM. Usage: window_test.sh path/to/morrowgate
set -euo pipefail
# shellcheck source=tests/x11_helpers.sh
source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
test_name="window test"

window_test_start 1024x768x24 420 "$@"

# Start a virtual X server of a known size and run the rest of the script on it.
screen_width=1024
screen_height=768

# A copy of the program with its folders, so that the files it writes land in
# a scratch folder and not in the build.
copy_game "$program" "$work" Monsters images

# In a sanitizer build, leak checking stays off for the real program: SDL 2.26
# keeps two pixel formats after a texture is drawn and libdbus leaks without a
# session bus, and neither leaves a stack that a suppression could match. The
# unit tests check our own code for leaks.

window_up() {
  if stopped; then
    local code=0
    wait "$pid" || code=$?
    pid=""
    fail "the program ended with exit code $code before its window covered the screen"
  fi
  covering_window "$pid" "$screen_width" "$screen_height" >/dev/null
}

# A start under load (or in a sanitizer build) can take long; the game is up
# once its own window covers the screen and has the keyboard.
start_game() {
  (cd "$work" && exec ./morrowgate 2>"$work/stderr") &
  pid=$!
  if ! wait_until 90 window_up; then
    local window shown=""
    for window in $(game_windows "$pid"); do
      shown+="$window: $(window_geometry "$window" || echo gone)"$'\n'
    done
    fail "no window named Morrowgate covers the ${screen_width}x${screen_height} screen within 90 s
${shown:-(no such window)}"
  fi
  wait_until 30 has_focus "$pid" || fail "the game window does not get the keyboard"
}

expect_clean_exit() {
  local how="$1"
  wait_until 30 stopped || fail "still running 30 s after $how"
  local code=0
  wait "$pid" || code=$?
  pid=""
  [[ "$code" == 0 ]] || fail "exit code $code after $how"
}

# Escape and Alt+F4 stay down until the game has ended: it reads the keys once
# a frame, and a frame may take long on a busy machine.
start_game
hold_keys_until "$pid" 30 Escape stopped || true
expect_clean_exit "Escape"

# Alt+F4 and SIGTERM: close requests, which end the game in order.
start_game
hold_keys_until "$pid" 30 alt+F4 stopped || true
expect_clean_exit "Alt+F4"

start_game
kill -TERM "$pid"
expect_clean_exit "SIGTERM"

echo "window test: passed"
