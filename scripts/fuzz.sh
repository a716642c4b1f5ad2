#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan, and runs each for a while.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

bash scripts/setup.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DQUORVEL_FUZZ=ON \
      -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF
cmake --build build-fuzz --parallel
for target in build-fuzz/fuzz/fuzz_*; do
    corpus="build-fuzz/corpus/$(basename "$target")"
    mkdir -p "$corpus"
    echo "== $(basename "$target") for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
done
