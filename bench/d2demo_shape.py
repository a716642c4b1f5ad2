#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a file set in the measured shape of the later game's demo, byte by byte and without
any code of the tree, so that what the tools read from it checks their reader:

  d2demo.pig  "PPIG" version 2: 1,710 bitmaps, 176 animations of 2 to 20 frames (1,492 frames),
              1,661 compressed and 49 plain bodies, sizes up to 320 x 200 (three use the width
              extension: 320 x 200 twice and 320 x 53), bodies back to back in directory order
  d2demo.ham  "HAM!" version 2: the tables, then the sound area of 117 sounds
  d2demo.hog  groupa.256 (the colours of d2demo.pig) and default.256 (other colours)

Usage: d2demo_shape.py DIR   (DIR is made if missing; the files in it are replaced)
"""
import os
import random
import struct
import sys

BITMAPS = 1710
ANIMATIONS = 176
FRAMES = 1492
PLAIN = 49
SOUNDS = 117
MAX_RUN = 31
RUN_CODE = 0xE0

FLAG_TRANSPARENT, FLAG_SEE_THROUGH, FLAG_NOT_LIT, FLAG_COMPRESSED, FLAG_UNCHANGED = 1, 2, 4, 8, 16


def encode_row(row):
    """One row in the first game's codes: greedy runs of at most 31, a run code for two or more
    equal pixels and for a lone pixel of 0xE0 or above, the end-of-row code last."""
    out = bytearray()
    x = 0
    while x < len(row):
        value = row[x]
        run = 1
        while x + run < len(row) and row[x + run] == value and run < MAX_RUN:
            run += 1
        x += run
        if run == 1 and value < RUN_CODE:
            out.append(value)
        else:
            out += bytes((RUN_CODE | run, value))
    out.append(RUN_CODE)
    return bytes(out)


def encode_body(width, height, pixels):
    """(body, compressed): compressed unless that is not smaller or a row passes 255 bytes."""
    plain = bytes(pixels)
    rows = [encode_row(pixels[y * width:(y + 1) * width]) for y in range(height)]
    if any(len(r) > 255 for r in rows):
        return plain, False
    body = bytes(len(r) for r in rows) + b"".join(rows)
    if 4 + len(body) >= len(plain):
        return plain, False
    return struct.pack("<i", 4 + len(body)) + body, True


def frame_counts(rng):
    counts = [2] * ANIMATIONS
    counts[0] = 20  # both ends of the range: the second stays at 2
    extra = FRAMES - sum(counts)
    while extra:
        i = rng.randrange(2, ANIMATIONS)
        if counts[i] < 20:
            counts[i] += 1
            extra -= 1
    return counts


def patterned(rng, width, height, with_special):
    """Pixels with runs (a compressible body): bands of a colour with a few lone pixels, some of
    them 0xE0 and above; with_special adds 255 and 254 pixels."""
    base = rng.randrange(0, 0xE0)
    pixels = bytearray()
    for y in range(height):
        colour = (base + y // 3) % 0xF0
        row = bytearray([colour]) * width
        for _ in range(max(1, width // 16)):
            row[rng.randrange(width)] = rng.choice((rng.randrange(0, 0xE0), rng.randrange(0xE0, 0xFE)))
        if with_special and y % 7 == 0:
            row[rng.randrange(width)] = 255
            row[rng.randrange(width)] = 254
        pixels += row
    return pixels


def noise(rng, width, height):
    return bytearray(rng.randrange(0, 254) for _ in range(width * height))


def pig_entries(rng):
    """(name8, frame_byte, width, height, flags, average, pixels, plain_wanted) in directory
    order."""
    counts = frame_counts(rng)
    singles = BITMAPS - FRAMES
    # Where the animations sit among the single pictures, and which entries are plain.
    slots = ["A"] * ANIMATIONS + ["S"] * singles
    rng.shuffle(slots)
    wide = {0: (320, 200), 1: (320, 200), 2: (320, 53)}  # single pictures, by their order
    entries = []
    animation = single = 0
    for slot in slots:
        if slot == "A":
            # Base names of 2 to 7 letters: behind a 6-letter one only the first digit of a
            # frame number from 10 on fits, behind a 7-letter one none.
            base = ("a%d" % animation, "anim%03d" % animation, "mt%04d" % animation)[animation % 3]
            size = rng.choice(((64, 64), (32, 32), (64, 64), (128, 128), (16, 64)))
            for frame in range(counts[animation]):
                digits = str(frame).encode()[: 8 - len(base) - 1]
                name = (base.encode() + b"\0" + digits).ljust(8, b"\0")
                frame_byte = 0x40 | frame
                flags = FLAG_UNCHANGED if frame and animation % 5 == 0 else 0
                entries.append([name, frame_byte, size, flags])
            animation += 1
        else:
            name = ("s%04d" % single).encode().ljust(8, b"\0")
            size = wide.get(single) or rng.choice(((64, 64), (64, 64), (32, 32), (240, 128),
                                                   (128, 200), (16, 16)))
            entries.append([name, 0, size, FLAG_NOT_LIT if single % 4 == 0 else 0])
            single += 1
    # The plain bodies: the two 320 x 200 pictures (their noisy rows pass 255 bytes) and 47
    # others, by a draw.
    wide_positions = [i for i, e in enumerate(entries) if e[2][0] == 320]
    others = [i for i in range(BITMAPS) if i not in wide_positions]
    plain = set(wide_positions[:2]) | set(rng.sample(others, PLAIN - 2))
    out = []
    for i, (name, frame_byte, (width, height), flags) in enumerate(entries):
        special = i % 9 == 0
        pixels = noise(rng, width, height) if i in plain else patterned(rng, width, height, special)
        if 255 in pixels:
            flags |= FLAG_TRANSPARENT
        if 254 in pixels:
            flags |= FLAG_SEE_THROUGH
        out.append((name, frame_byte, width, height, flags, rng.randrange(256), pixels, i in plain))
    return out


def bitmap_header(name, frame_byte, width, height, flags, average, offset):
    extension = (width >> 8) | ((height >> 8) << 4)
    return name + struct.pack("<BBBBBBI", frame_byte, width & 0xFF, height & 0xFF, extension,
                              flags, average, offset)


def write_pig(entries):
    headers = bytearray()
    bodies = bytearray()
    compressed_count = 0
    for name, frame_byte, width, height, flags, average, pixels, plain_wanted in entries:
        body, compressed = encode_body(width, height, pixels)
        assert compressed != plain_wanted, name
        compressed_count += compressed
        headers += bitmap_header(name, frame_byte, width, height,
                                 flags | (FLAG_COMPRESSED if compressed else 0), average,
                                 len(bodies))
        bodies += body
    assert compressed_count == BITMAPS - PLAIN
    return b"PPIG" + struct.pack("<ii", 2, len(entries)) + bytes(headers) + bytes(bodies)


def write_ham(rng, entries):
    """The version 2 tables, their bitmap indices directory positions + 1, then the sounds."""
    def counted(count, record_size, fill):
        return struct.pack("<i", count) + bytes([fill]) * (count * record_size)

    def u16s(values):
        return b"".join(struct.pack("<H", v) for v in values)

    singles = [i + 1 for i, e in enumerate(entries) if e[1] == 0]
    first_frames = [i + 1 for i, e in enumerate(entries) if e[1] == 0x40]
    textures = singles[:60]
    out = bytearray(b"HAM!" + struct.pack("<ii", 2, 0))
    out += struct.pack("<i", len(textures)) + u16s(textures) + bytes([1]) * (20 * len(textures))
    out += counted(SOUNDS, 2, 2)
    for count, size, wide_count in ((10, 82, True), (8, 130, True), (5, 126, False)):
        out += struct.pack("<i", count)
        for c in range(count):
            record = bytearray([0xAB]) * size
            frames = [first_frames[c] + k for k in range(2)] if wide_count else [c, c + 1]
            record[4:8 if wide_count else 6] = len(frames).to_bytes(4 if wide_count else 2, "little")
            at = 18 if wide_count else 6
            record[at:at + 2 * len(frames)] = u16s(frames)
            out += record
    out += counted(2, 480, 3) + counted(4, 8, 4) + counted(3, 118, 5) + counted(2, 16, 6)
    model_sizes = [40, 12]
    out += struct.pack("<i", len(model_sizes))
    for size in model_sizes:
        header = bytearray([7]) * 734
        header[4:8] = struct.pack("<i", size)
        out += header
    for size in model_sizes:
        out += bytes([8]) * size
    out += bytes([9]) * (8 * len(model_sizes))
    gauges = singles[60:70]
    out += struct.pack("<i", len(gauges)) + u16s(gauges) + u16s(singles[70:80])
    objects = singles[80:90]
    out += struct.pack("<i", len(objects)) + u16s(objects) + bytes([10]) * (2 * len(objects))
    out += bytes([11]) * 132
    cockpits = singles[90:93]
    out += struct.pack("<i", len(cockpits)) + u16s(cockpits) + struct.pack("<i", 0)
    out += counted(2, 200, 12) + bytes([9, 9, 9, 9])
    struct.pack_into("<i", out, 8, len(out))

    sounds = []
    for i in range(SOUNDS):
        length = rng.randrange(200, 9000)
        name = ("snd%03d" % i).encode().ljust(8, b"\0")
        sounds.append((name, bytes(rng.randrange(256) for _ in range(length))))
    out += struct.pack("<i", len(sounds))
    offset = 0
    for name, data in sounds:
        out += name + struct.pack("<iii", len(data), len(data), offset)
        offset += len(data)
    for _, data in sounds:
        out += data
    return bytes(out), sounds


def palette_file(rng, shift):
    """768 bytes of 6-bit colours, 256 different ones, then a light table."""
    colours = set()
    while len(colours) < 256:
        colours.add(tuple(rng.randrange(64) for _ in range(3)))
    ordered = sorted(colours, key=lambda c: (c[0] + shift) % 64)
    return bytes(v for c in ordered for v in c) + bytes(rng.randrange(256) for _ in range(34 * 256))


def write_hog(members):
    out = bytearray(b"DHF")
    for name, data in members:
        out += name.encode().ljust(13, b"\0") + struct.pack("<i", len(data)) + data
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(1710)
    entries = pig_entries(rng)
    ham, _ = write_ham(rng, entries)
    groupa = palette_file(rng, 0)
    default = palette_file(rng, 32)
    for name, data in (("d2demo.pig", write_pig(entries)), ("d2demo.ham", ham),
                       ("d2demo.hog", write_hog([("default.256", default), ("groupa.256", groupa)]))):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
