#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# no-qt-below-ui.sh ROOT: fails, naming the files, when a source under common/, formats/,
# picture/ or editor/core/ includes a Qt header (<QWidget>, <QtCore/...>, "qglobal.h", ...).
set -euo pipefail
cd "$1"
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/|q[a-z]+\.h)' \
       common formats picture editor/core || true)
if [ -n "$hits" ]; then
    echo "Qt headers below the windows:" >&2
    echo "$hits" >&2
    exit 1
fi
