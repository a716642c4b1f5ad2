#!/usr/bin/env bash
# Puts the licence line "SPDX-License-Identifier: GPL-3.0-or-later" at the top of every source
# file of the tree that lacks it, in the file's own comment syntax; with --check it changes
# nothing, lists the files that lack it and exits with 1 when there are any. Running it twice
# changes nothing the second time.
#   spdx.sh [--check]
#
# The files: C++ sources and headers, CMake files, shell scripts, the manual pages,
# the editor's help pages, the desktop entry, the XML files of packaging/ (the MIME types, the
# icon; the metainfo carries CC0-1.0, its own licence) and .clang-format. Not: documents (*.md,
# COPYING, the Debian copyright and changelog), data (the description source, fuzz corpora,
# pictures, sounds), which have no comment syntax or are no program source. The line goes first,
# or right after a line that must stay first (#!, <?xml ...?>, <!DOCTYPE ...>).
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *)
    echo "usage: scripts/spdx.sh [--check]" >&2
    exit 2
    ;;
esac

licence=GPL-3.0-or-later

# Tracked files and new ones not ignored; outside a git checkout, every file but the build's.
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -path ./.git -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||'
  fi
}

# The comment that carries the line, as a printf format for the licence; empty for a file that
# gets none.
comment_for() {
  case "$1" in
    *.cpp | *.h) echo '// SPDX-License-Identifier: %s' ;;
    */CMakeLists.txt | CMakeLists.txt | *.cmake | *.sh | *.desktop | .clang-format)
      echo '# SPDX-License-Identifier: %s' ;;
    packaging/man/*.1) echo '.\\" SPDX-License-Identifier: %s' ;;
    *.html | *.xml | *.xml.in | *.svg) echo '<!-- SPDX-License-Identifier: %s -->' ;;
    *) ;;
  esac
}

licence_for() {
  case "$1" in
    *.metainfo.xml.in) echo CC0-1.0 ;;
    *) echo "$licence" ;;
  esac
}

# Whether the file's first lines already carry a licence line.
has_line() {
  head -n 3 "$1" | grep -q 'SPDX-License-Identifier: '
}

# The number of leading lines that must stay in front of the licence line (0 or 1).
kept_lines() {
  local first
  first=$(head -n 1 "$1")
  case "$first" in
    '#!'* | '<?xml'* | '<!DOCTYPE'* | '<!doctype'*) echo 1 ;;
    *) echo 0 ;;
  esac
}

missing=()
while IFS= read -r file; do
  [ -f "$file" ] && [ ! -L "$file" ] || continue
  format=$(comment_for "$file")
  [ -n "$format" ] || continue
  has_line "$file" && continue
  missing+=("$file")
  $check && continue
  # shellcheck disable=SC2059
  line=$(printf "$format" "$(licence_for "$file")")
  keep=$(kept_lines "$file")
  temporary="$file.spdx-new"
  {
    head -n "$keep" "$file"
    printf '%s\n' "$line"
    tail -n +"$((keep + 1))" "$file"
  } >"$temporary"
  # The file keeps its permissions (scripts stay executable).
  chmod --reference="$file" "$temporary"
  mv "$temporary" "$file"
done < <(list_files | LC_ALL=C sort)

if $check; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "These files have no SPDX-License-Identifier line (run scripts/spdx.sh):"
    printf '  %s\n' "${missing[@]}"
    exit 1
  fi
  echo "every source file carries its SPDX-License-Identifier line"
else
  echo "added the SPDX-License-Identifier line to ${#missing[@]} files"
fi
