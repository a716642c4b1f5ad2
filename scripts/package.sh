#!/usr/bin/env bash
# Builds the Debian package in a fresh build-package/ with Debian's hardening flags, checks it with
# lintian and lists its files. The package lands in build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build="build-package"
rm -rf "$build"
# Every hardening flag Debian knows (bindnow among them, which its defaults leave out).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS, so the preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF
cmake --build "$build" --parallel
(cd "$build" && cpack -G DEB)

deb=$(ls "$build"/quorvel_*.deb)
dpkg-deb --contents "$deb"
# --fail-on error: warnings are reported, errors fail the script.
lintian --fail-on error "$deb"
echo "$deb"
