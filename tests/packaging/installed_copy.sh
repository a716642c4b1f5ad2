# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run the installed programs: sets work (a temporary folder, removed on
# exit together with the editor, $editor_pid, once a test has started it), fail, and
# install_copy, which installs the build into a temporary DESTDIR and sets usr to its /usr.
#   install_copy CMAKE BUILD_DIR DESTDIR
#   editor_shows LOG TEXT: waits up to 15 s while the editor runs for TEXT in its log, then ends it

work=$(mktemp -d)
editor_pid=""
cleanup() {
  if [ -n "$editor_pid" ]; then
    kill "$editor_pid" 2>/dev/null || true
    wait "$editor_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

install_copy() {
  DESTDIR="$3" "$1" --install "$2" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install"; }
  usr="$3/usr"
}

editor_shows() {
  local log=$1 text=$2
  for _ in $(seq 150); do
    grep -qF "$text" "$log" && break
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -qF "$text" "$log" || { cat "$log"; fail "the editor did not show: $text"; }
  kill -TERM "$editor_pid"
  wait "$editor_pid" 2>/dev/null || true
  editor_pid=""
}
