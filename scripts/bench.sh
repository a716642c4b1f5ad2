#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the programs side by side with the physical limit of the same work on the same input
# (warm cache, median of several runs, with hyperfine) and prints the ratios as a table, then times
# the editor's find field and thumbnail grid offscreen and runs the codec benchmarks. Builds its
# own configurations in build/bench and build/bench-gui and writes its inputs and outputs under
# build/bench-work. Not part of the tests.
#
#   scripts/bench.sh [RUNS]    (RUNS: timed runs of each command, 10 by default)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
build="$root/build/bench"
work="$root/build/bench-work"

command -v hyperfine >/dev/null || { echo "bench.sh: hyperfine is missing (scripts/setup.sh installs it)" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_GUI=OFF >/dev/null
cmake --build "$build" --parallel 4 --target quorvel-cli editor_data quorvel-bench quorvel-bench-inputs \
    sunderix quiltex tamble >/dev/null

cli="$build/bin/quorvel-cli --data $build/bin/quorvel.dat"
rm -rf "$work"
mkdir -p "$work"
"$build/bin/quorvel-bench-inputs" "$work"
# The resource files lie in a folder of their own: a command that needs the game's palette looks
# for it in the archives beside the file, and the bench's archives hold none.
mkdir "$work/pigs"
mv "$work/gen.pig" "$work/large.pig" "$work/pigs/"
pig="$work/pigs/gen.pig"
large="$work/pigs/large.pig"
# The export folder that the limit copies: the same files the export writes.
$cli export-all "$pig" "$work/reference" >/dev/null 2>&1
$cli export-all --format png "$pig" "$work/reference-png" >/dev/null 2>&1
$cli export-all "$large" "$work/reference-large" >/dev/null 2>&1
# The folders import-all reads back with every bitmap file changed: 24-bit files (each pixel goes
# through the colour search) and 8-bit files in the game palette with one pixel changed.
"$build/bin/quorvel-bench-inputs" --changed 24 "$work/reference" "$work/changed24"
"$build/bin/quorvel-bench-inputs" --changed 8 "$work/reference" "$work/changed8"
# The member files that the splitter's limit copies: the same files the splitter writes.
sunderix="$build/bin/sunderix"
quiltex="$build/bin/quiltex"
tamble="$build/bin/tamble"
for archive in small big; do
    mkdir "$work/$archive-members"
    (cd "$work/$archive-members" && printf x | "$sunderix" "../$archive.hog" >/dev/null)
done

# quiltex's large levels: the 200 members of 500 kB, named by a mission file of their own.
mkdir "$work/big-levels"
cp "$work"/big-members/*.RDL "$work/big-levels/"
(
    cd "$work/big-levels"
    levels=(*.RDL)
    printf 'name = Big\r\ntype = normal\r\nnum_levels = %d\r\n' "${#levels[@]}"
    printf '%s\r\n' "${levels[@]}"
) >"$work/big.msn"
mv "$work/big.msn" "$work/big-levels/BIG.MSN"

results="$work/results.tsv"
: >"$results"

# measure NAME LIMIT-NAME PREPARE COMMAND LIMIT-PREPARE LIMIT-COMMAND [HYPERFINE-OPTION]
# The results file holds one line a pair, its fields separated by tabs: the names, then the
# median, least and greatest time of the tool and of its limit.
measure() {
    local name=$1 limitName=$2
    hyperfine --style none --warmup 2 --runs "$runs" --export-csv "$work/one.csv" ${7:-} \
        --prepare "$3" "$4" --prepare "$5" "$6" >/dev/null
    # Rows: command, mean, stddev, median, user, system, min, max, in seconds.
    local tool limit
    tool=$(awk -F, 'NR == 2 { print $4 "\t" $7 "\t" $8 }' "$work/one.csv")
    limit=$(awk -F, 'NR == 3 { print $4 "\t" $7 "\t" $8 }' "$work/one.csv")
    printf '%s\t%s\t%s\t%s\n' "$name" "$limitName" "$tool" "$limit" >>"$results"
}

measure "quorvel-cli export-all (4400 files)" "cp -r of the export folder, then sync" \
    "rm -rf $work/out" "$cli export-all $pig $work/out" \
    "rm -rf $work/copy" "cp -r $work/reference $work/copy && sync"
measure "quorvel-cli export-all of 3000 pictures of 320 x 200 (109 MB)" "cp -r of the export folder, then sync" \
    "rm -rf $work/out" "$cli export-all $large $work/out" \
    "rm -rf $work/copy" "cp -r $work/reference-large $work/copy && sync"
measure "quorvel-cli export-all --format png (4400 files)" "cp -r of the export folder, then sync" \
    "rm -rf $work/out" "$cli export-all --format png $pig $work/out" \
    "rm -rf $work/copy" "cp -r $work/reference-png $work/copy && sync"
measure "quorvel-cli save (nothing replaced)" "cp, then fsync of the copy" \
    "rm -f $work/saved.pig" "$cli save $pig -o $work/saved.pig" \
    "rm -f $work/copy.pig" "cp $pig $work/copy.pig && sync $work/copy.pig"
measure "quorvel-cli replace of a 320 x 200 24-bit photo" "quorvel-cli save of the same file" \
    "rm -f $work/replaced.pig" "$cli replace $pig @0 $work/photo.bmp --size 320x200 -o $work/replaced.pig" \
    "rm -f $work/saved.pig" "$cli save $pig -o $work/saved.pig"
for bits in 24 8; do
    measure "quorvel-cli import-all, all 4000 bitmap files changed as $bits-bit BMPs" \
        "reading the files, then cp and an fsync of the copy" \
        "rm -f $work/imported.pig" "$cli import-all $pig $work/changed$bits -o $work/imported.pig" \
        "rm -f $work/copy.pig" \
        "cat $work/changed$bits/* >/dev/null && cp $pig $work/copy.pig && sync $work/copy.pig"
done
# Commands of a few milliseconds: timed without a shell in between.
measure "quorvel-cli list" "cat of the file" \
    "true" "$cli list $pig" \
    "true" "cat $pig" --shell=none
measure "quorvel-cli info" "cat of the file" \
    "true" "$cli info $pig" \
    "true" "cat $pig" --shell=none
# The console programs, their transcripts thrown away: 10,000 members of 200 bytes, 200 of
# 500 kB; the mission names 10,000 level files of 200 bytes, which tamble packs too, and another
# the 200 members of 500 kB.
measure "sunderix, 10000 members of 200 bytes" "cp -r of the member files into an empty folder" \
    "rm -rf $work/split && mkdir $work/split" \
    "cd $work/split && printf x | $sunderix ../small.hog >/dev/null" \
    "rm -rf $work/copy" "cp -r $work/small-members $work/copy"
measure "sunderix, 200 members of 500 kB" "cp -r of the member files into an empty folder" \
    "rm -rf $work/split && mkdir $work/split" \
    "cd $work/split && printf x | $sunderix ../big.hog >/dev/null" \
    "rm -rf $work/copy" "cp -r $work/big-members $work/copy"
measure "quiltex, 10000 levels of 200 bytes" "cat of the level files into one file" \
    "rm -f $work/levels/BENCH.HOG" "cd $work/levels && printf x | $quiltex BENCH.MSN >/dev/null" \
    "rm -f $work/all-levels" "cat $work/levels/L*.RDL >$work/all-levels"
measure "quiltex, 200 levels of 500 kB" "cat of the level files into one file" \
    "rm -f $work/big-levels/BIG.HOG" "cd $work/big-levels && printf x | $quiltex BIG.MSN >/dev/null" \
    "rm -f $work/all-levels" "cat $work/big-levels/*.RDL >$work/all-levels"
# tamble answers its two questions (the mission's name, not multiplayer only) from the input.
measure "tamble, 10000 levels of 200 bytes" "cat of the level files into one file" \
    "rm -rf $work/packed && mkdir $work/packed" \
    "cd $work && printf 'Bench\\nn\\n' | $tamble -h:packed/ -r:levels/ BENCH 'L*' >/dev/null" \
    "rm -f $work/all-levels" "cat $work/levels/L*.RDL >$work/all-levels"

echo
echo "| tool | time [range] | limit | limit's time [range] | ratio of the medians |"
echo "|---|---|---|---|---|"
awk -F'\t' '{ printf "| %s | %.1f ms [%.1f-%.1f] | %s | %.1f ms [%.1f-%.1f] | %.2f× |\n", $1, $3 * 1000, $4 * 1000, $5 * 1000, $2, $6 * 1000, $7 * 1000, $8 * 1000, $3 / $6 }' "$results"

# The colour mapping beside the imaging library's fixed-palette quantizer (no dithering), on the
# same photo and palette, when the library is installed (python3-pil).
if /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
    # Ours twice: a new mapping for the photo (the first picture of a command), and one kept from
    # picture to picture (every later one), as the library keeps its palette's look-ups.
    ours() {
        "$build/bin/quorvel-bench" --benchmark_filter="^$1\$" --benchmark_repetitions="$runs" \
            --benchmark_out="$work/map.json" --benchmark_out_format=json >/dev/null 2>&1
        /usr/bin/python3 -c '
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
per = sorted(b["per_px"] * 1e9 for b in runs)
print("%.1f\t%.1f\t%.1f" % (per[len(per) // 2], per[0], per[-1]))' "$work/map.json"
    }
    theirs=$(/usr/bin/python3 "$root/bench/quantize.py" "$work/photo.bmp" "$work/ramps.bmp" "$runs")
    echo
    echo "| colour mapping of the 320 x 200 photo | ns a pixel, median [range] | pixels as the rule maps them |"
    echo "|---|---|---|"
    awk -F'\t' '{ printf "| ours, a new mapping (the fit included) | %s [%s-%s] | 100 %% (a test compares every halved colour) |\n", $1, $2, $3 }' <<<"$(ours BM_MapPhoto)"
    awk -F'\t' '{ printf "| ours, the mapping kept (the fit included) | %s [%s-%s] | 100 %% |\n", $1, $2, $3 }' <<<"$(ours BM_MapPhotoKept)"
    awk -F'\t' '{ printf "| ours, the mapping kept, the look-up alone | %s [%s-%s] | 100 %% |\n", $1, $2, $3 }' <<<"$(ours BM_MatchPhotoKept)"
    awk -F'\t' '{ printf "| the imaging library'"'"'s quantizer (the first run makes its look-ups) | %s [%s-%s] | %s %% |\n", $1, $2, $3, $4 }' <<<"$theirs"
else
    echo
    echo "(colour mapping beside the imaging library's quantizer: skipped, python3-pil is not installed)"
fi
# The editor's rows, offscreen: a keystroke into the Image Manager's find field and the thumbnail
# grid's scroll, built with the editor in a configuration of their own.
gui="$root/build/bench-gui"
cmake -S "$root" -B "$gui" -G Ninja -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF >/dev/null
cmake --build "$gui" --parallel 4 --target quorvel-bench-find quorvel-bench-grid >/dev/null
echo
echo "The Image Manager's find field, one keystroke at 4,400 entries (10 rounds):"
QT_QPA_PLATFORM=offscreen "$gui/bin/quorvel-bench-find" 10 2>/dev/null
echo
echo "The thumbnail grid of 4,000 bitmaps, scrolled from top to bottom (10 rounds):"
QT_QPA_PLATFORM=offscreen "$gui/bin/quorvel-bench-grid" 10 2>/dev/null
echo
"$build/bin/quorvel-bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    2>/dev/null | grep -E '^Benchmark|_median'
