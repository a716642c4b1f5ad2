#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up the machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# Tests and the editor on, whatever build/ was configured with before: a folder once configured
# without tests keeps the old test lists and binaries, which CTest would run and report passed.
cmake -S . -B build -G Ninja -DQUORVEL_WERROR=ON -DQUORVEL_TESTS=ON -DQUORVEL_GUI=ON
cmake --build build --parallel
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
