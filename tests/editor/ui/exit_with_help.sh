#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real quorvel under Xvfb: open the help with F1, then File, Exit. The help window must go
# with the main window, the process must end right after the main window has gone, and the
# settings must have been written. Saves a picture of the screen with the help beside the main
# window. Skips (status 77) without Xvfb or xdotool.
#   exit_with_help.sh BIN_DIR GRAB_SCREEN SCREENSHOT_DIR
set -euo pipefail

bin=$(realpath "$1")
grab=$2
shots=$3
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# The process must end within this many milliseconds of its main window going away. Its own end takes
# some milliseconds; the bound leaves a loaded machine plenty of room and still catches a
# component that holds the process for seconds.
end_bound_ms=1500

source "$(dirname "$0")/own_x_server.sh"
start_own_x_server 1024x768

# A main window that leaves room beside it, and a palette chosen for the sample's folder (the data
# file's own, its last 768 bytes), so that no notice about the colours comes first.
tail -c 768 "$bin/quorvel.dat" >"$work/sample.256"
printf '[Position]\nLeft=0\nTop=0\nWidth=520\nHeight=440\n[Palettes]\nFolder1=%s/\nFile1=%s\n' \
  "$bin" "$work/sample.256" >"$work/quorvel.ini"
QUORVEL_INI="$work/quorvel.ini" QT_QPA_PLATFORM=xcb "$bin/quorvel" "$sample" \
  >"$work/editor.log" 2>&1 &
editor_pid=$!

main_shown() { xdotool search --onlyvisible --name ' - Quorvel$' >/dev/null 2>&1; }
main_gone() { ! main_shown; }
help_shown() { xdotool search --onlyvisible --name '^Quorvel Help' >/dev/null 2>&1; }
editor_ended() { ! kill -0 "$editor_pid" 2>/dev/null; }
# The editor's windows on the screen: the main window, the help, and an open menu's popup.
shown_windows() { { xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null || true; } | wc -l; }
more_windows_than() { [ "$(shown_windows)" -gt "$1" ]; }

if ! wait_until 30 main_shown; then
  echo "no window titled ... - Quorvel"
  cat "$work/editor.log"
  exit 1
fi
main=$(xdotool search --onlyvisible --name ' - Quorvel$' | head -n1)
# Painted, the window has been through its first events and takes keys.
"$grab" "$work/started.png" "$main"
xdotool windowfocus --sync "$main"
xdotool key F1
wait_until 30 help_shown || { echo "F1 showed no help window"; exit 1; }
echo "help window shown"
help=$(xdotool search --onlyvisible --name '^Quorvel Help' | head -n1)
mkdir -p "$shots"
"$grab" "$shots/help-beside-the-editor.png" "$main" "$help"

xdotool windowfocus --sync "$main"
before_menu=$(shown_windows)
xdotool key alt+f
wait_until 30 more_windows_than "$before_menu" || { echo "Alt+F opened no File menu"; exit 1; }
xdotool key x
if ! wait_until 30 main_gone; then
  echo "File, Exit did not close the main window"
  exit 1
fi
gone=$(now_ms)
if ! wait_until 10 editor_ended; then
  echo "the process still runs 10 s after its main window has gone"
  help_shown && echo "(the help window is still shown)"
  exit 1
fi
ended=$(now_ms)
wait "$editor_pid" && status=0 || status=$?
editor_pid=""
echo "the process ended $((ended - gone)) ms after its main window had gone, status $status"
[ "$status" -eq 0 ] || { cat "$work/editor.log"; exit 1; }
if [ $((ended - gone)) -gt "$end_bound_ms" ]; then
  echo "too slow: more than $end_bound_ms ms"
  exit 1
fi

grep -q '^\[Position\]' "$work/quorvel.ini" || { echo "settings not written"; exit 1; }
grep -qF "MainPIG=$sample" "$work/quorvel.ini" || { echo "MainPIG not written"; exit 1; }
grep -qF "File1=$work/sample.256" "$work/quorvel.ini" || { echo "chosen palette not kept"; exit 1; }
echo "settings written"
