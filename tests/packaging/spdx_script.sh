#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/spdx.sh on a small tree of its own (no git checkout): it adds the licence line in each
# file's comment syntax, after a line that must stay first, keeps a script executable, leaves
# other files alone, changes nothing when run again, and its --check fails only while a file
# lacks the line.
#   spdx_script.sh SPDX_SCRIPT
set -euo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/lib" "$tree/packaging/man" "$tree/docs"
cp "$script" "$tree/scripts/spdx.sh"
printf '#pragma once\nint f();\n' >"$tree/lib/f.h"
printf '#!/usr/bin/env bash\necho hi\n' >"$tree/scripts/run.sh"
chmod 755 "$tree/scripts/run.sh"
printf 'add_library(f f.cpp)\n' >"$tree/lib/CMakeLists.txt"
printf '.Dd December 21, 2026\n' >"$tree/packaging/man/f.1"
printf '<?xml version="1.0"?>\n<mime-info/>\n' >"$tree/packaging/types.xml"
printf '<?xml version="1.0"?>\n<component/>\n' >"$tree/packaging/f.metainfo.xml.in"
printf '# Notes\n' >"$tree/docs/notes.md"
printf '// SPDX-License-Identifier: MIT\nint g;\n' >"$tree/lib/g.cpp"

status=0
bash "$tree/scripts/spdx.sh" --check >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "--check on files without the line exits $status"

bash "$tree/scripts/spdx.sh" >/dev/null
expect() {
  [ "$(cat "$tree/$1")" = "$(printf "$2")" ] || fail "$1 holds: $(cat "$tree/$1")"
}
expect lib/f.h '// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once\nint f();'
expect scripts/run.sh '#!/usr/bin/env bash\n# SPDX-License-Identifier: GPL-3.0-or-later\necho hi'
expect lib/CMakeLists.txt '# SPDX-License-Identifier: GPL-3.0-or-later\nadd_library(f f.cpp)'
expect packaging/man/f.1 '.\\" SPDX-License-Identifier: GPL-3.0-or-later\n.Dd December 21, 2026'
expect packaging/types.xml \
  '<?xml version="1.0"?>\n<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n<mime-info/>'
expect packaging/f.metainfo.xml.in \
  '<?xml version="1.0"?>\n<!-- SPDX-License-Identifier: CC0-1.0 -->\n<component/>'
expect docs/notes.md '# Notes'
expect lib/g.cpp '// SPDX-License-Identifier: MIT\nint g;'
[ -x "$tree/scripts/run.sh" ] || fail "run.sh is no longer executable"

cp -a "$tree" "$work/once"
bash "$tree/scripts/spdx.sh" >/dev/null
diff -r "$work/once" "$tree" || fail "a second run changed the tree"
bash "$tree/scripts/spdx.sh" --check >/dev/null || fail "--check fails after the lines were added"
echo "spdx.sh adds, keeps and checks the licence lines"
