#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The editor's command line at a terminal without any display: --help, --version and refusals
# answer without the window system; a run that needs a window says in one line that there is none.
# Then, on an X server of its own (skipped without Xvfb, xdotool or xprop), the window's class is
# the desktop entry's name, so that docks match the window to the entry.
#   command_line.sh BIN_DIR DESKTOP_FILE
set -euo pipefail

bin=$(realpath "$1")
desktop=$2

fail() {
  echo "FAIL: $*"
  exit 1
}

# Runs the editor with no display of any kind: "run EXPECTED_STATUS ARGUMENT...", leaving its
# output in $out and $err.
run() {
  local expected=$1
  shift
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    "$bin/quorvel" "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  [ "$status" -eq "$expected" ] ||
    fail "quorvel $* exits $status, not $expected (stdout: $out; stderr: $err)"
}

source "$(dirname "$0")/../ui/own_x_server.sh"

run 0 --version
[[ "$(head -n1 <<<"$out")" =~ ^quorvel\ \(Quorvel\)\ [0-9.]+[a-z]*$ ]] || fail "--version says: $out"
grep -q 'GPL-3.0-or-later' <<<"$out" || fail "--version names no licence: $out"
[ -z "$err" ] || fail "--version wrote to stderr: $err"

for option in --help -h; do
  run 0 "$option"
  grep -q '^Usage: .*quorvel \[options\] \[FILE.PIG\]$' <<<"$out" || fail "$option says: $out"
done

# The toolkit's own options are left to the toolkit, in either spelling.
run 0 -platform offscreen --style=Fusion -reverse --version
grep -q '^quorvel (Quorvel) ' <<<"$out" || fail "--version among the toolkit's options says: $out"

# A refused command line: the reason, then the usage, on stderr; nothing on stdout.
for arguments in "--bogus" "-x file.pig" "one.pig two.pig"; do
  # shellcheck disable=SC2086
  run 2 $arguments
  [ -z "$out" ] || fail "quorvel $arguments wrote to stdout: $out"
  grep -q '^Usage: ' <<<"$err" || fail "quorvel $arguments shows no usage: $err"
done
run 2 --bogus
[ "$(head -n1 <<<"$err")" = "quorvel: Unknown option 'bogus'." ] || fail "--bogus says: $err"

# A run that needs a window, without a display: one line, status 1.
run 1 "$sample"
[ "$err" = "quorvel: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" ] ||
  fail "without a display: $err"
# A display that does not answer: one line naming it, status 1 (not Qt's abort).
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9999 "$bin/quorvel" "$sample" \
  >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "with an unreachable display quorvel exits $status: $(cat "$work/err")"
[ "$(cat "$work/err")" = "quorvel: cannot open a window: could not connect to display :9999" ] ||
  fail "with an unreachable display: $(cat "$work/err")"
echo "command line checked without a display"

for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
start_own_x_server 800x600
QUORVEL_INI="$work/quorvel.ini" QT_QPA_PLATFORM=xcb "$bin/quorvel" "$sample" \
  >"$work/editor.log" 2>&1 &
editor_pid=$!
# The sample has no game archive beside it: the notice that its colours are the data file's comes
# before the main window, and is a window of the program as well.
main_shown() { xdotool search --onlyvisible --pid "$editor_pid" >/dev/null 2>&1; }
wait_until 30 main_shown || { cat "$work/editor.log"; fail "no window of Quorvel"; }
main=$(xdotool search --onlyvisible --pid "$editor_pid" | head -n1)
# WM_CLASS holds the instance (the program's name) and the class.
class=$(xprop -id "$main" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
entry=$(basename "$desktop" .desktop)
[ "$class" = "$entry" ] || fail "the window's class is '$class', the desktop entry $entry"
grep -qx "StartupWMClass=$class" "$desktop" || fail "the desktop entry names another window class"
echo "window class $class matches $entry.desktop"
