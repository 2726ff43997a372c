# shellcheck shell=bash
# Shared by the shell tests, with a virtual X server or without one (the
# window tests have them through x11_helpers.sh):
#   source "$(dirname "$(realpath "$0")")/scratch_helpers.sh"
# Nothing here sleeps for a fixed time: it waits for a condition up to a
# generous wall-clock limit, so the tests pass on a busy machine too.

# scratch_test_start: makes the scratch folder $work, and at the end stops the
# program the test started as $pid, runs the test's own clean_more when it has
# one, and removes $work. A sanitizer build's leak report is left out: the
# program is often killed, and SDL and its libraries leak on their own.
scratch_test_start() {
  work="$(mktemp -d)"
  pid=""
  trap scratch_test_cleanup EXIT
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
scratch_test_cleanup() {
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
