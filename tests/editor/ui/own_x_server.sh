# Sourced by the scripts that run the real quorvel on an X server of their own. Needs bin (the
# folder of the programs). Sets sample, work (a temporary folder) and DISPLAY; on exit it ends the
# editor ($editor_pid, once the script has started it) and the server, and removes the folder.
#   start_own_x_server WIDTHxHEIGHT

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

start_own_x_server() {
  # Xvfb picks a free display number and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
