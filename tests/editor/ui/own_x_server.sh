# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the real quorvel on an X server of their own. Needs bin (the
# folder of the programs). Sets sample, work (a temporary folder) and DISPLAY; on exit it ends the
# editor ($editor_pid, once the script has started it) and the server, and removes the folder.
#   start_own_x_server WIDTHxHEIGHT
#   wait_until SECONDS COMMAND [ARGUMENT...]

sample="$bin/sample.pig"
[ -f "$sample" ] || { echo "missing $sample"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
editor_pid=""
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }

# Runs the command every 20 ms until it succeeds (status 0), or fails with status 1 once SECONDS
# have passed. The deadline is on the clock, not a count of tries: on a loaded machine every try
# takes longer.
wait_until() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

start_own_x_server() {
  # Xvfb picks a free display number and writes it to fd 3 once it accepts clients. By default
  # it resets when its last client leaves and turns away whoever connects meanwhile: a poll for the
  # editor's window that connects before the editor would then keep the editor out (-noreset).
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  if ! wait_until 30 test -s "$work/display"; then
    echo "Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
}
