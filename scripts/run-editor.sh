#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up the machine, builds everything and starts the editor on the bundled sample resource
# file (or on the PIG file given as the argument).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build --parallel
exec build/bin/quorvel "${1:-build/bin/sample.pig}"
