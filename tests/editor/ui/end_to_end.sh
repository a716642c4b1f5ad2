#!/usr/bin/env bash
# Starts the real quorvel under Xvfb on the bundled sample, finds its window titled "Quorvel" and
# its resource-file line, and saves a picture of the screen.
#   end_to_end.sh BIN_DIR GRAB_SCREEN SCREENSHOT_DIR
set -euo pipefail

bin=$(realpath "$1")
grab=$2
shots=$3
source "$(dirname "$0")/own_x_server.sh"
start_own_x_server 800x480

# A settings file of the test's own; the status lines go to the log.
QUORVEL_INI="$work/quorvel.ini" QT_QPA_PLATFORM=xcb \
  QT_LOGGING_RULES="quorvel.status.info=true" \
  "$bin/quorvel" "$sample" >"$work/editor.log" 2>&1 &
editor_pid=$!

found=""
for _ in $(seq 150); do
  if xwininfo -name Quorvel >"$work/window" 2>/dev/null && grep -q 'IsViewable' "$work/window"; then
    found=yes
    break
  fi
  kill -0 "$editor_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$found" ]; then
  echo "no viewable window titled Quorvel"
  cat "$work/editor.log"
  exit 1
fi
grep 'Window id' "$work/window"

line="resStatusBar: Current resource file: $sample (version 1."
if ! grep -qF "$line" "$work/editor.log"; then
  echo "resource-file line not shown; the editor's log:"
  cat "$work/editor.log"
  exit 1
fi
grep -F "resStatusBar:" "$work/editor.log"

mkdir -p "$shots"
sleep 0.5 # let the window finish painting
"$grab" "$shots/end-to-end.png"
echo "screen saved to $shots/end-to-end.png"
