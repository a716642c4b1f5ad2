#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real quorvel under Xvfb on the bundled sample, which has no game archive beside it:
# the notice that its colours are the data file's comes first, and goes with Enter. Then finds the
# window titled "sample.pig (version 1.0) - Quorvel", its resource-file line and its palette line,
# and saves pictures of the notice and of the screen once each is painted.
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
mkdir -p "$shots"

command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 1; }
notice_shown() {
  xwininfo -name Information >"$work/notice" 2>/dev/null && grep -q 'IsViewable' "$work/notice"
}
if ! wait_until 30 notice_shown; then
  echo "no notice that the colours are the data file's"
  cat "$work/editor.log"
  exit 1
fi
notice=$(sed -n 's/.*Window id: \(0x[0-9a-fA-F]*\).*/\1/p' "$work/notice")
"$grab" "$shots/palette-notice.png" "$notice"
# Enter until the notice goes: a key sent before the box has taken the focus is lost.
notice_dismissed() {
  xdotool windowfocus --sync "$notice" key Return 2>/dev/null || true
  sleep 0.2
  ! xwininfo -id "$notice" 2>/dev/null | grep -q 'IsViewable'
}
if ! wait_until 30 notice_dismissed; then
  echo "Enter did not close the notice"
  exit 1
fi

# The window is mapped, or the editor has ended (then there is nothing to wait for). Searched
# among the visible windows: once a box has been shown, the program has a hidden window of that
# name as well.
window_viewable() {
  local id
  id=$(xdotool search --onlyvisible --name ' - Quorvel$' 2>/dev/null | head -n1)
  if [ -n "$id" ] && xwininfo -id "$id" >"$work/window" 2>/dev/null &&
    grep -q 'IsViewable' "$work/window"; then
    return 0
  fi
  ! kill -0 "$editor_pid" 2>/dev/null
}
: >"$work/window"
if ! wait_until 30 window_viewable || ! grep -q 'IsViewable' "$work/window"; then
  echo "no viewable window titled ... - Quorvel"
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
if ! grep -qF "paletteStatusBar: Palette: the data file's" "$work/editor.log"; then
  echo "palette line not shown; the editor's log:"
  cat "$work/editor.log"
  exit 1
fi
# The screen is saved once the window shows what it has drawn.
"$grab" "$shots/end-to-end.png" "$window"
echo "screen saved to $shots/end-to-end.png"
