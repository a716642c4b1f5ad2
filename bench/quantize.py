#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/quantize.py PHOTO PALETTE.bmp [RUNS]: times the imaging library's fixed-palette quantizer
# (no dithering) on the photo, in the colour table of the 8-bit BMP PALETTE.bmp, and prints the
# median time per pixel in nanoseconds, the range of the runs, and how many pixels take the
# index the nearest-colour rule gives (the plain search over the halved colours, the first of
# equal distances). scripts/bench.sh sets it beside the program's own mapping of the same photo.
import statistics
import sys
import time

from PIL import Image


def main():
    photo = Image.open(sys.argv[1]).convert("RGB")
    palette_file = Image.open(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    palette = Image.new("P", (1, 1))
    colours = palette_file.getpalette()[: 3 * 256]
    palette.putpalette(colours)
    pixels = photo.width * photo.height
    times = []
    mapped = None
    for _ in range(runs):
        start = time.perf_counter()
        mapped = photo.quantize(palette=palette, dither=Image.Dither.NONE)
        times.append((time.perf_counter() - start) * 1e9 / pixels)
    entries = [tuple(colours[3 * i : 3 * i + 3]) for i in range(256)]
    halved = [(r >> 1, g >> 1, b >> 1) for r, g, b in entries]
    nearest = {}
    agree = 0
    for colour, index in zip(photo.getdata(), mapped.getdata()):
        if colour not in nearest:
            r, g, b = (c >> 1 for c in colour)
            nearest[colour] = min(
                range(256),
                key=lambda i: (
                    (halved[i][0] - r) ** 2 + (halved[i][1] - g) ** 2 + (halved[i][2] - b) ** 2,
                    i,
                ),
            )
        agree += nearest[colour] == index
    print(
        "%.1f\t%.1f\t%.1f\t%.1f"
        % (statistics.median(times), min(times), max(times), 100.0 * agree / pixels)
    )


main()
