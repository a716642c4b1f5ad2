#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR (a folder name with a blank, so that the editor's
# file:// URI needs percent-encoding), runs the installed programs from there and validates the
# installed desktop entry, metainfo, MIME package and manual pages.
#   installed_layout.sh CMAKE BUILD_DIR VERSION gui|no-gui
set -euo pipefail

cmake=$1
build=$2
version=$3
gui=$4

source "$(dirname "$0")/installed_copy.sh"
dest="$work/dest dir"
install_copy "$cmake" "$build" "$dest"

programs=(quorvel-cli quorvel-mkdat tamble quiltex sunderix)
expected=(
  share/quorvel/quorvel.dat share/quorvel/sample.pig share/quorvel/descriptions.txt
  share/mime/packages/quorvel.xml share/doc/quorvel/copyright
)
if [ "$gui" = gui ]; then
  programs+=(quorvel)
  expected+=(
    share/applications/org.quorvel.Quorvel.desktop
    share/metainfo/org.quorvel.Quorvel.metainfo.xml
    share/icons/hicolor/scalable/apps/org.quorvel.Quorvel.svg
    share/icons/hicolor/48x48/apps/org.quorvel.Quorvel.png
    share/icons/hicolor/256x256/apps/org.quorvel.Quorvel.png
  )
fi
for program in "${programs[@]}"; do
  expected+=("bin/$program" "share/man/man1/$program.1.gz")
done
for file in "${expected[@]}"; do
  [ -f "$usr/$file" ] || fail "not installed: $file"
done
# Nothing the build uses only for itself.
[ ! -e "$usr/bin/quorvel-mksample" ] || fail "quorvel-mksample installed"

# A home without a data file of its own: the programs must find the installed one.
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
export QT_QPA_PLATFORM=offscreen

for program in "${programs[@]}"; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$program" --version) ||
    fail "$program --version exits $?"
  [ "$(head -n1 <<<"$out")" = "$program (Quorvel) $version" ] ||
    fail "$program --version says '$out', not $version"
  grep -qx 'License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.' \
    <<<"$out" || fail "$program --version names no licence: $out"
done

sample="$usr/share/quorvel/sample.pig"
"$usr/bin/quorvel-cli" info "$sample" >"$work/info" || fail "installed quorvel-cli info"
grep -qx 'Layout: version 1.0' "$work/info" || { cat "$work/info"; fail "info output"; }
# The descriptions come from the data file: the installed program lists what the built one does.
"$usr/bin/quorvel-cli" list "$sample" >"$work/installed.list" || fail "installed quorvel-cli list"
"$build/bin/quorvel-cli" list "$build/bin/sample.pig" >"$work/built.list"
cmp -s "$work/installed.list" "$work/built.list" || fail "installed list differs from the built one"

if [ "$gui" = gui ]; then
  # The temporary folder's own name holds only letters, digits, dots and slashes.
  uri="file://${sample// /%20}"
  QUORVEL_INI="$work/quorvel.ini" QT_LOGGING_RULES="quorvel.status.info=true" \
    "$usr/bin/quorvel" "$uri" >"$work/editor.log" 2>&1 &
  editor_pid=$!
  editor_shows "$work/editor.log" "resStatusBar: Current resource file: $sample (version 1.0)"

  desktop-file-validate "$usr/share/applications/org.quorvel.Quorvel.desktop" ||
    fail "desktop-file-validate"
  appstreamcli validate --no-net "$usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml" ||
    fail "appstreamcli validate"
fi

# The MIME package compiles without complaint and types the game's files, beside the system's
# own types (a temporary XDG_DATA_HOME in front of the system's folders).
mkdir "$work/share"
mime="$work/share/mime"
cp -r "$usr/share/mime" "$mime"
XDG_DATA_HOME="$work/share" update-mime-database "$mime" 2>"$work/mime.log" ||
  { cat "$work/mime.log"; fail "update-mime-database"; }
[ ! -s "$work/mime.log" ] || { cat "$work/mime.log"; fail "update-mime-database warned"; }
content_type() {
  XDG_DATA_HOME="$work/share" gio info -a standard::content-type "$1" |
    sed -n 's/.*standard::content-type: //p'
}
# FILE CONTENTS (a printf format, or "sample" for a copy of the sample) EXPECTED_TYPE. Files
# without an extension are told by their contents only.
mkdir "$work/typed"
while read -r name contents expected; do
  if [ "$contents" = sample ]; then
    cp "$sample" "$work/typed/$name"
  else
    # shellcheck disable=SC2059
    printf "$contents" >"$work/typed/$name"
  fi
  type=$(content_type "$work/typed/$name")
  [ "$type" = "$expected" ] || fail "$name is taken for '$type', not $expected"
done <<CASES
pig-without-extension sample application/x-descent-pig
hog-without-extension DHF application/x-descent-hog
later-game-pig PPIG\x02\0\0\0 application/x-descent2-pig
GROUPA.PIG PPIG\x02\0\0\0 application/x-descent2-pig
VERSION14.PIG \x10\x27\0\0\0\0\0\0 application/x-descent-pig
game-data HAM!\x03\0\0\0 application/x-descent2-ham
DESCENT2.HAM HAM!\x03\0\0\0 application/x-descent2-ham
sounds DSND\x01\0\0\0 application/x-descent2-sounds
DESCENT2.S11 DSND\x01\0\0\0 application/x-descent2-sounds
DESCENT2.S22 DSND\x01\0\0\0 application/x-descent2-sounds
patches DPOG\x01\0\0\0 application/x-descent2-pog
LEVEL.POG DPOG\x01\0\0\0 application/x-descent2-pog
CASES
# A kilobyte of zeros (two counts of 0 and nothing behind them) is no resource file.
head -c 1024 /dev/zero >"$work/typed/zeros"
type=$(content_type "$work/typed/zeros")
[[ "$type" != application/x-descent* ]] || fail "1 KiB of zero bytes is taken for $type"

# Warnings and errors fail; style hints do not (one is that the pages they refer to are not yet in
# the system's manual path).
mkdir "$work/man"
for page in "$usr"/share/man/man1/*.1.gz; do
  gzip -dc "$page" >"$work/man/$(basename "$page" .gz)"
done
mandoc -Tlint -Wwarning "$work"/man/*.1 || fail "mandoc -Tlint"
echo "installed layout checked in $dest"
