#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and stops the server after it.
#   with_xvfb.sh WIDTHxHEIGHTxDEPTH command [argument...]
# The server does not reset when its last client leaves (-noreset): a reset
# refuses connections for a moment, and a test that starts the game again
# right after it ended would find no display. It chooses a free display itself
# (-displayfd) and is waited for at the end, so tests that follow each other
# never meet a server that is still going away.
set -euo pipefail
screen="$1"
shift

numberFile="$(mktemp)"
server=""
stop_server() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -f "$numberFile"
}
trap stop_server EXIT
trap 'exit 143' TERM INT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$numberFile" 2>/dev/null &
server=$!
# The number is written once the server takes connections.
for _ in $(seq 600); do
  [[ -s "$numberFile" ]] && break
  kill -0 "$server" 2>/dev/null || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
display="$(tr -d '[:space:]' <"$numberFile")"
[[ -n "$display" ]] || { echo "with_xvfb: Xvfb gave no display within 60 s" >&2; exit 1; }

status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
