#!/usr/bin/env bash
# Starts the real quorvel under Xvfb on the bundled sample, finds its window titled "Quorvel" and
# its resource-file line, and saves a picture of the screen once the window is painted.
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

# The window is mapped, or the editor has ended (then there is nothing to wait for).
window_viewable() {
  if xwininfo -name Quorvel >"$work/window" 2>/dev/null && grep -q 'IsViewable' "$work/window"; then
    return 0
  fi
  ! kill -0 "$editor_pid" 2>/dev/null
}
if ! wait_until 30 window_viewable || ! grep -q 'IsViewable' "$work/window"; then
  echo "no viewable window titled Quorvel"
  cat "$work/editor.log"
  exit 1
fi
grep 'Window id' "$work/window"
window=$(sed -n 's/.*Window id: \(0x[0-9a-fA-F]*\).*/\1/p' "$work/window")

line="resStatusBar: Current resource file: $sample (version 1."
if ! grep -qF "$line" "$work/editor.log"; then
  echo "resource-file line not shown; the editor's log:"
  cat "$work/editor.log"
  exit 1
fi
grep -F "resStatusBar:" "$work/editor.log"

mkdir -p "$shots"
# The screen is saved once the window shows what it has drawn.
"$grab" "$shots/end-to-end.png" "$window"
echo "screen saved to $shots/end-to-end.png"
