#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG icons from the SVG icon; the PNGs are committed, so a build needs no renderer.
# Run after changing the SVG (rsvg-convert is in the Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 48 256; do
  rsvg-convert --width "$size" --height "$size" org.quorvel.Quorvel.svg \
    --output "org.quorvel.Quorvel-$size.png"
done
