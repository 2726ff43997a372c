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
# most SECONDS; makes the scratch folder $work; and at the end stops the game
# ($pid), runs the test's own clean_more when it has one, and removes $work.
# A sanitizer build's leak report is left out: the game is often killed.
window_test_start() {
  local screen="$1" seconds="$2"
  shift 2
  if [[ $# -lt 1 || ! -x "$1" ]]; then
    echo "usage: $0 path/to/morrowgate" >&2
    exit 2
  fi
  program="$(realpath "$1")"
  run_on_xvfb "$screen" "$seconds" "$program" "${@:2}"
  work="$(mktemp -d)"
  pid=""
  trap window_test_cleanup EXIT
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
window_test_cleanup() {
  end_game
  if declare -F clean_more >/dev/null; then clean_more; fi
  rm -rf "$work"
}

# fail MESSAGE: ends the test with MESSAGE, after the program's own stderr
# ($work/stderr) when it wrote any. $test_name says which test it is.
fail() {
  echo "${test_name:-test}: $*" >&2
  [[ -s "${work:-}/stderr" ]] && sed 's/^/  program: /' "$work/stderr" >&2
  exit 1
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

# end_game: kills the game started as $pid if it still runs, and waits for it.
end_game() {
  if [[ -n "${pid:-}" ]] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
}

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds,
# for at most SECONDS of wall-clock time; then the status of a last try.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  while ((SECONDS < end)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# running / stopped: whether the game started as $pid still runs.
running() { [[ -n "${pid:-}" ]] && kill -0 "$pid" 2>/dev/null; }
stopped() { ! running; }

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
