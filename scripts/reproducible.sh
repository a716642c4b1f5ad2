#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows that the package build is reproducible: builds the packages of one commit (HEAD unless
# another is given) twice, from two clones in folders of different names and depths, with
# scripts/package.sh, and compares the .deb files byte for byte. On a difference it names the
# differing files inside the packages. Takes two full builds (QUORVEL_JOBS sets
# the jobs of each); not part of the tests.
#   reproducible.sh [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."

commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

builds=("$work/first/quorvel" "$work/second/place/quorvel-src")
for tree in "${builds[@]}"; do
  mkdir -p "$(dirname "$tree")"
  git clone --quiet --no-checkout . "$tree"
  git -C "$tree" checkout --quiet "$commit"
  echo "building $commit in $tree"
  "$tree/scripts/package.sh" >"$tree.log" 2>&1 || { tail -n 40 "$tree.log"; exit 1; }
done

# The members of a package, unpacked for a comparison: control files and the file system.
unpack() {
  mkdir -p "$2/control" "$2/files"
  dpkg-deb --control "$1" "$2/control"
  dpkg-deb --extract "$1" "$2/files"
}

same=true
for deb in "${builds[0]}"/build-package/*.deb; do
  name=$(basename "$deb")
  other="${builds[1]}/build-package/$name"
  [ -f "$other" ] || { echo "the second build made no $name"; same=false; continue; }
  if cmp -s "$deb" "$other"; then
    echo "identical: $name ($(sha256sum <"$deb" | cut -c1-16))"
  else
    same=false
    echo "DIFFERENT: $name"
    unpack "$deb" "$work/a/$name"
    unpack "$other" "$work/b/$name"
    diff -rq "$work/a/$name" "$work/b/$name" || true
  fi
done
$same || exit 1
echo "two builds of $commit gave byte-identical packages"
