#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every example of every manual page as the page stands: the lines of its EXAMPLES section
# that begin with "$ " (in a literal display or a .Dl line, continued by a trailing backslash)
# are run by bash, in a folder of their own with the files the page's text speaks of, against
# the installed programs (cmake --install into a temporary DESTDIR, its /usr in place of /usr).
# Each must succeed, and the output the page shows under a command must be what it prints. A
# display without a command shows the file named just before it (".Pa FILE ... :"), which must
# then hold it. The editor's example is run offscreen until it has loaded its file.
#   man_examples.sh CMAKE BUILD_DIR MAN_DIR
set -euo pipefail

cmake=$1
build=$2
man_dir=$3

source "$(dirname "$0")/installed_copy.sh"
install_copy "$cmake" "$build" "$work/dest"
export PATH="$usr/bin:$PATH"
export LC_ALL=C.UTF-8
unset XDG_DATA_HOME XDG_CONFIG_HOME

# The page's EXAMPLES section as records: "cmd<TAB>COMMAND" (a command continued over lines is
# joined into one), "out<TAB>LINE" (what the page shows under it), "file<TAB>NAME" (a display
# without a command shows that file), "end" after each display. mdoc's escapes are undone: \e is
# a backslash, \& nothing, \(aq an apostrophe.
examples() {
  awk '
    function plain(s) { gsub(/\\&/, "", s); gsub(/\\e/, "\\", s); gsub(/\\\(aq/, "\047", s); return s }
    /^\.Sh EXAMPLES/ { on = 1; next }
    /^\.Sh / { on = 0 }
    !on { next }
    /^\.Dl / { line = plain(substr($0, 5)); sub(/^\$ /, "", line); print "cmd\t" line; print "end"; next }
    /^\.Bd -literal/ { literal = 1; command = ""; seen = 0; next }
    /^\.Ed/ { literal = 0; print "end"; next }
    literal {
      line = plain($0)
      if (command != "") {
        sub(/^ +/, "", line)
        command = command " " line
      } else if (line ~ /^\$ /) {
        command = substr(line, 3)
      } else {
        if (!seen) print "file\t" lastfile
        seen = 1
        print "out\t" line
        next
      }
      seen = 1
      if (command ~ /\\$/) { sub(/ *\\$/, "", command); next }
      print "cmd\t" command
      command = ""
      next
    }
    /^\.Pa / { lastfile = $2 }
  ' "$1"
}

# Makes a HOG archive: make_hog FILE NAME:SIZE[:CHARACTER] ... (members of SIZE bytes of the
# character, "x" unless given).
make_hog() {
  local archive=$1
  shift
  printf 'DHF' >"$archive"
  local member name size fill
  for member in "$@"; do
    IFS=: read -r name size fill <<<"$member"
    { printf '%s' "$name"; head -c $((13 - ${#name})) /dev/zero
      printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size >> 8 & 255)))\\0\\0"
      head -c "$size" /dev/zero | tr '\0' "${fill:-x}"; } >>"$archive"
  done
}

# The files each page's text speaks of, in the folder its examples run in ($1).
fixture() {
  local run=$1
  case "$2" in
    quorvel-cli)
      cp "$usr/share/quorvel/sample.pig" "$run/sample.pig"
      (cd "$run" && quorvel-cli export sample.pig 'door01#1' door.bmp >/dev/null &&
        quorvel-cli export sample.pig gauge01 cockpit.png >/dev/null)
      make_hog "$run/mission.hog" LEVEL01.RDL:3 MYGAME.TXB:5
      ;;
    quorvel-mkdat)
      # The game's archive with its palette: 256 colours of 6-bit red, green and blue.
      mkdir -p "$work/path/to"
      make_hog "$work/path/to/descent.hog" 'palette.256:768:\001'
      ;;
    tamble)
      mkdir -p "$run/levels"
      printf abc >"$run/levels/level01.rdl"
      : >"$run/levels/LEVEL02.RDL"
      printf 12345 >"$run/levels/level10.rdl"
      printf 1234567 >"$run/levels/secret1.rdl"
      ;;
    quiltex)
      printf 'name = My Game\r\ntype = normal\r\nnum_levels = 2\r\nLEVEL01.RDL\r\nLEVEL02.RDL\r\nnum_secrets = 1\r\nSECRET1.RDL,2\r\n' \
        >"$run/MYGAME.MSN"
      printf abc >"$run/LEVEL01.RDL"
      : >"$run/LEVEL02.RDL"
      printf 1234567 >"$run/SECRET1.RDL"
      ;;
    sunderix)
      make_hog "$run/MYGAME.HOG" LEVEL01.RDL:3 LEVEL02.RDL:0 SECRET1.RDL:7
      ;;
  esac
}

# What the user does between two commands of a page: "edit the files with other tools".
between() {
  local run=$1 page=$2 command=$3
  if [ "$page" = quorvel-cli ] && [[ "$command" == "quorvel-cli import-all"* ]]; then
    # The last pixel of a bitmap and the last sample of a sound take other values.
    printf '\x01' | dd of="$run/art/metl001.bmp" bs=1 seek=$(($(stat -c %s "$run/art/metl001.bmp") - 1)) conv=notrunc status=none
    printf '\x10' | dd of="$run/art/laser01.wav" bs=1 seek=$(($(stat -c %s "$run/art/laser01.wav") - 1)) conv=notrunc status=none
  fi
}

# The editor opens its window: offscreen, until the file it names is loaded.
run_editor() {
  local command=$1
  QUORVEL_INI="$work/quorvel.ini" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="quorvel.status.info=true" \
    bash -c "exec $command" >"$work/editor.log" 2>&1 &
  editor_pid=$!
  # The example names the file last.
  editor_shows "$work/editor.log" "Current resource file: ${command##* } (version"
}

# Compares what a command printed, or a file holds, with what the page shows.
compare_shown() {
  local what=$1 actual=$2
  if ! diff -u <(printf '%s' "$expected") <(sed 's/\r$//' "$actual"); then
    fail "$page: $what differs from the page"
  fi
}

count=0
for source in "$man_dir"/*.1; do
  page=$(basename "$source" .1)
  # A folder of the page's own above the one it runs in: tamble writes into ../.
  run="$work/$page/run"
  mkdir -p "$run" "$work/$page/home"
  fixture "$run" "$page"
  export HOME="$work/$page/home"
  pending="" file="" expected=""
  finish() {
    if [ -n "$pending" ]; then
      if [ -n "$expected" ]; then compare_shown "the output of '$pending'" "$work/out"; fi
    elif [ -n "$file" ] && [ -n "$expected" ]; then
      compare_shown "$file" "$run/$file"
    fi
    pending="" file="" expected=""
  }
  while IFS=$'\t' read -r kind text; do
    case "$kind" in
      cmd)
        finish
        command=${text//\/usr\//$usr\/}
        command=${command//\/path\/to\//$work\/path\/to\/}
        between "$run" "$page" "$command"
        count=$((count + 1))
        if [[ "$command" == "quorvel "* ]]; then
          (cd "$run" && run_editor "$command")
        else
          status=0
          (cd "$run" && bash -o pipefail -c "$command") >"$work/out" 2>"$work/err" || status=$?
          [ "$status" -eq 0 ] || { cat "$work/out" "$work/err"; fail "$page: '$command' exits $status"; }
          pending=$command
        fi
        ;;
      file) finish; file=$text ;;
      out) expected+="$text"$'\n' ;;
      end) finish ;;
    esac
  done < <(examples "$source")
  finish
done
[ "$count" -gt 0 ] || fail "no example found in $man_dir"
echo "$count examples of the manual pages ran as they stand"
