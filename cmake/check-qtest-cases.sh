#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-qtest-cases.sh EXECUTABLE CASE...: fails unless the Qt Test executable's cases (its
# -functions list) are exactly the CASEs that CTest runs one by one.
set -euo pipefail
executable=$1
shift
have=$("$executable" -functions | sed 's/()$//' | sort)
listed=$(printf '%s\n' "$@" | sort)
if [ "$have" != "$listed" ]; then
    echo "the cases of $executable are not the ones CTest runs" >&2
    diff <(echo "$listed") <(echo "$have") >&2 || true
    exit 1
fi
