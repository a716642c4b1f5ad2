#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two Debian packages, quorvel-tools (the command-line programs and their data) and
# quorvel (the editor), in a fresh build folder with Debian's hardening flags, lists their files
# and checks them with lintian, which must report no error and no warning. The packages land in
# the build folder (build-package/ unless another is given).
#   package.sh [BUILD_DIR]
#
# The build is reproducible: the same commit gives byte-identical packages wherever it is built
# (scripts/reproducible.sh shows it). The time stamps inside come from the last commit, and no
# path of the source or build folder enters a program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

source=$(pwd)
build=${1:-build-package}
rm -rf "$build"
mkdir -p "$build"
build=$(realpath "$build")

# The packages' dates, the help pages' time stamps (Qt's resource compiler honours it) and the
# archives' member times all come from here.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "package.sh: not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
# Every hardening flag Debian knows (bindnow among them, which its defaults leave out).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS, so the preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
# The file prefix maps keep the folders' paths out of the debug information and __FILE__ (and so
# out of the build ids that stay in the stripped programs); the last map given is tried first.
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
CXXFLAGS+=" -ffile-prefix-map=$source=. -ffile-prefix-map=$build=."
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# The files a package is made of carry their own time stamps and the user's umask into it.
umask 022
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF
cmake --build "$build" --parallel "${QUORVEL_JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB)

debs=("$build"/quorvel-tools_*.deb "$build"/quorvel_*.deb)
for deb in "${debs[@]}"; do
  [ -f "$deb" ] || { echo "package.sh: no package $deb" >&2; exit 1; }
  dpkg-deb --info "$deb"
  dpkg-deb --contents "$deb"
done
lintian --fail-on error,warning "${debs[@]}"
printf '%s\n' "${debs[@]}"
