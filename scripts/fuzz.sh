#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan and runs all of them at once for a
# while, each on its own corpus, then prints the executions per second of each.
#
# Usage: scripts/fuzz.sh [SECONDS] [CORPUS_DIR]
#   SECONDS     how long every target runs (default 30)
#   CORPUS_DIR  where the corpora live, one folder per target named as under fuzz/corpus/
#               (default build-fuzz/corpus). The seeds of fuzz/corpus/ are copied in first, and
#               what the fuzzers find stays there for the next run; put inputs of your own (your
#               game's files, say) into a target's folder to start from them too.
#
# Each target runs in build-fuzz/runs/<target>/, where libFuzzer leaves its findings (crash-*,
# leak-*, oom-* for an input that passes 2 GB, timeout-* for one that takes 10 s) and its log. The files the targets write go to a folder of this run under
# /dev/shm (else $TMPDIR or /tmp), removed at the end. Exit status 1 when a target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-30}
corpus_root=${2:-build-fuzz/corpus}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: SECONDS must be a whole number above 0, not '$seconds'" >&2
    exit 2
fi
mkdir -p "$corpus_root"
corpus_root=$(cd "$corpus_root" && pwd)
if [ "$corpus_root" = "$root/fuzz/corpus" ]; then
    echo "fuzz.sh: the fuzzers would grow the tree's seed folder; name another CORPUS_DIR" >&2
    exit 2
fi

bash scripts/setup.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DQUORVEL_FUZZ=ON \
      -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF
cmake --build build-fuzz --parallel

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$base/quorvel-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The committed seeds are what fuzz_seeds builds; say so when the sources have moved on.
build-fuzz/bin/fuzz_seeds "$scratch/seeds" >/dev/null
if ! diff -r -q fuzz/corpus "$scratch/seeds" >/dev/null; then
    echo "note: fuzz/corpus/ differs from what fuzz_seeds builds now;" \
         "refresh it with: build-fuzz/bin/fuzz_seeds fuzz/corpus"
fi

targets=()
for executable in build-fuzz/fuzz/fuzz_*; do
    targets+=("$(basename "$executable")")
done
cores=$(nproc)
workers=$(( cores / ${#targets[@]} ))
[ "$workers" -ge 1 ] || workers=1

echo "== ${#targets[@]} targets for ${seconds}s, $workers process(es) each, on $cores cores"
declare -A pids
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    corpus="$corpus_root/$name"
    run="build-fuzz/runs/$name"
    mkdir -p "$corpus" "$scratch/tmp/$name"
    rm -rf "$run"
    mkdir -p "$run"
    if [ -d "fuzz/corpus/$name" ]; then
        cp -R -f "fuzz/corpus/$name/." "$corpus/"
    fi
    # An input that takes more than 2 GB or 10 s is a failure, as a crash is.
    options=(-max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 -timeout=10)
    if [ "$workers" -gt 1 ]; then
        # Each job writes its own log, fuzz-N.log, into the run folder.
        options+=(-jobs="$workers" -workers="$workers")
    fi
    (cd "$run" && TMPDIR="$scratch/tmp/$name" exec "$root/build-fuzz/fuzz/$target" \
        "${options[@]}" "$corpus" >output.log 2>&1) &
    pids[$name]=$!
done

failed=0
printf '%-18s %12s %10s %8s  %s\n' target exec/s runs "new" result
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    run="build-fuzz/runs/$name"
    result=ok
    wait "${pids[$name]}" || { result="FAILED, see $run/"; failed=1; }
    logs=("$run/output.log")
    if [ "$workers" -gt 1 ]; then
        logs=("$run"/fuzz-*.log)
    fi
    # Over several jobs the rates and counts add up.
    read -r rate runs units < <(awk '
        /^stat::average_exec_per_sec:/ { rate += $2 }
        /^stat::number_of_executed_units:/ { runs += $2 }
        /^stat::new_units_added:/ { units += $2 }
        END { printf "%d %d %d\n", rate, runs, units }' "${logs[@]}")
    printf '%-18s %12s %10s %8s  %s\n' "$name" "$rate" "$runs" "$units" "$result"
done
exit "$failed"
