# shellcheck shell=bash
# Shared by the tests that drive the real program on a virtual X server:
#   source "$(dirname "$(realpath "$0")")/x11_helpers.sh"
# The tests must pass on a busy machine, so nothing here sleeps for a fixed
# time: it waits for a condition up to a generous wall-clock limit. Windows
# are looked up again by the program's process id before every use, never
# kept: a finished program's window can outlive it for a moment, and the
# next program's window may even get the same id. Keys go in through XTEST,
# as from a real keyboard, to the window with the keyboard focus; no key is
# ever sent to a window id that may have gone.

# The scratch folder, its clean-up, fail, end_game, wait_until, running and
# stopped.
# shellcheck source=tests/scratch_helpers.sh
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/scratch_helpers.sh"

# run_on_xvfb SIZE SECONDS ARGS...: unless this script already runs on a
# virtual X server of its own, runs it again on a new one of SIZE
# (WIDTHxHEIGHTxDEPTH) with ARGS, for at most SECONDS.
run_on_xvfb() {
  [[ -n "${MORROWGATE_ON_XVFB:-}" ]] && return 0
  exec env MORROWGATE_ON_XVFB=1 timeout "$2" \
    "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/with_xvfb.sh" "$1" "$0" "${@:3}"
}

# window_test_start SCREEN SECONDS PROGRAM [ARGUMENT...]: how every window
# test starts. Checks that PROGRAM is a program and sets $program to its full
# path; runs the test again on a virtual X server of SCREEN (WxHxDEPTH) for at
# most SECONDS; then starts as scratch_test_start does. $usage, when the test
# sets it, is what its usage line shows after the script's name.
window_test_start() {
  local screen="$1" seconds="$2"
  shift 2
  if [[ $# -lt 1 || ! -x "$1" ]]; then
    echo "usage: $0 ${usage:-path/to/morrowgate}" >&2
    exit 2
  fi
  program="$(realpath "$1")"
  run_on_xvfb "$screen" "$seconds" "$program" "${@:2}"
  scratch_test_start
}

# copy_game PROGRAM WORK FOLDER...: a copy of PROGRAM in WORK beside links to
# the FOLDERs (images, Monsters) that stand beside PROGRAM, so the files the
# game writes land in WORK and not in the build.
copy_game() {
  local program="$1" work="$2" folder
  shift 2
  cp "$program" "$work/morrowgate"
  for folder in "$@"; do
    if [[ -d "$(dirname "$program")/$folder" ]]; then
      ln -s "$(dirname "$program")/$folder" "$work/$folder"
    fi
  done
}

# game_windows PID: the windows titled "Morrowgate" of process PID, as it is
# now (paused for a lost focus, "Morrowgate (Paused)"). A message box carries
# the same title, so there may be more than one.
game_windows() {
  xdotool search --all --pid "$1" --name '^Morrowgate( \(Paused\))?$' 2>/dev/null || true
}

# window_geometry WINDOW: "x y width height map-state" of WINDOW; fails when
# the window is gone.
window_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $4 }
    /Absolute upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 }
    /^ *Height:/ { h = $2 }
    /Map State:/ { state = $3 }
    END { if (state == "") exit 1; print x, y, w, h, state }'
}

# covering_window PID WIDTH HEIGHT: prints a shown window of PID that covers
# the WIDTH x HEIGHT screen from its top left corner; fails when there is none.
covering_window() {
  local window
  for window in $(game_windows "$1"); do
    if [[ "$(window_geometry "$window")" == "0 0 $2 $3 IsViewable" ]]; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# shown_window PID: prints a viewable game window of PID; fails when there is
# none.
shown_window() {
  local window
  for window in $(game_windows "$1"); do
    if [[ "$(window_geometry "$window")" == *" IsViewable" ]]; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

# focused_window: the window that has the keyboard focus; fails when no
# window has it.
focused_window() {
  xdotool getwindowfocus -f 2>/dev/null
}

# has_focus PID: one of the game windows of PID has the keyboard focus.
has_focus() {
  local focus window
  focus="$(focused_window)" || return 1
  for window in $(game_windows "$1"); do
    [[ "$window" == "$focus" ]] && return 0
  done
  return 1
}

# hold_keys_until PID SECONDS KEYS COMMAND...: once a window of PID has the
# keyboard focus, holds KEYS (xdotool's names, e.g. "alt+F4") down until
# COMMAND succeeds, for at most SECONDS in all, then lets them go. The game
# reads its keys once a frame, so a key must stay down until the game has
# shown that it saw it. Should the focus move to another window of the game
# (a window replaced by a new one), the keys go up and down again in that
# one. Fails when the game never takes the focus or COMMAND never succeeds.
hold_keys_until() {
  local pid="$1" end=$((SECONDS + $2)) keys="$3" status=1 focus
  shift 3
  wait_until "$((end - SECONDS))" has_focus "$pid" || return 1
  focus="$(focused_window)" || focus=""
  xdotool keydown "$keys"
  while ((SECONDS < end)); do
    if "$@"; then
      status=0
      break
    fi
    if has_focus "$pid" && [[ "$(focused_window)" != "$focus" ]]; then
      xdotool keyup "$keys"
      focus="$(focused_window)" || focus=""
      xdotool keydown "$keys"
    fi
    sleep 0.1
  done
  ((status == 0)) || { "$@" && status=0; }
  xdotool keyup "$keys"
  return "$status"
}
