#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks quorvel-cli on a file set in the shape of the later game's demo (bench/d2demo_shape.py),
reading every file with its own decoder, written here without any code of the tree:

  list      1,710 bitmaps, each with the size its header gives (the size extension included)
  save      an unchanged save is the file read, byte for byte
  export    every exported BMP holds the pixels of an independent decode of its body, in the
            colours of groupa.256 (not default.256) from the HOG beside the file
  sounds    the 117 sounds of the data file list and export (export-all and export) as their raw
            bytes
  patch     one replaced bitmap written as a .pog holds that bitmap alone, field by field, and
            --patch shows it in list and export

Usage: d2demo-check.py QUORVEL_CLI [WORK_DIR]   (status 0 when every check holds)
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import d2demo_shape as shape  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)
    return condition


def run(cli, *args):
    result = subprocess.run([cli, *args], capture_output=True)
    if result.returncode != 0:
        sys.exit("quorvel-cli %s: status %d: %s" % (" ".join(args), result.returncode,
                                                    result.stderr.decode(errors="replace")))
    return result.stdout.decode(errors="replace")


def read_pig(data):
    signature, version, count = struct.unpack_from("<4sii", data, 0)
    assert signature == b"PPIG" and version == 2
    start = 12 + 18 * count
    headers = []
    for i in range(count):
        at = 12 + 18 * i
        name = data[at:at + 8]
        frame, w, h, ext, flags, average, offset = struct.unpack_from("<BBBBBBI", data, at + 8)
        headers.append(dict(name=name, frame=frame, width=w + 256 * (ext & 15),
                            height=h + 256 * (ext >> 4), flags=flags, average=average,
                            offset=offset))
    return headers, start


def decode_body(data, at, width, height, flags):
    """The pixels, top row first, of a body at `at` in data."""
    if not flags & shape.FLAG_COMPRESSED:
        return bytes(data[at:at + width * height])
    wide = flags & 32
    table = at + 4
    rows_at = table + height * (2 if wide else 1)
    pixels = bytearray()
    for y in range(height):
        size = (struct.unpack_from("<H", data, table + 2 * y)[0] if wide else data[table + y])
        row = bytearray()
        i = rows_at
        while data[i] != shape.RUN_CODE:
            if data[i] > shape.RUN_CODE:
                row += bytes([data[i + 1]]) * (data[i] & 0x1F)
                i += 2
            else:
                row.append(data[i])
                i += 1
        assert i + 1 - rows_at == size and len(row) == width, "row %d" % y
        pixels += row
        rows_at += size
    return bytes(pixels)


def read_bmp(path):
    """(width, height, 256 (r, g, b) colours, pixels top row first) of an 8-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"BM"
    pixels_at, = struct.unpack_from("<I", data, 10)
    header_size, width, height, _, bits = struct.unpack_from("<IiiHH", data, 14)
    assert bits == 8
    colours_used, = struct.unpack_from("<I", data, 46)
    table = 14 + header_size
    colours = [(data[table + 4 * i + 2], data[table + 4 * i + 1], data[table + 4 * i])
               for i in range(colours_used or 256)]
    stride = (width + 3) & ~3
    rows = [data[pixels_at + y * stride:pixels_at + y * stride + width] for y in range(abs(height))]
    if height > 0:
        rows.reverse()
    return width, abs(height), colours, b"".join(rows)


def write_bmp(path, width, height, colours, pixels):
    stride = (width + 3) & ~3
    image = b"".join(pixels[y * width:(y + 1) * width].ljust(stride, b"\0")
                     for y in reversed(range(height)))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    offset = 14 + 40 + len(table)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(image), 0, 0, offset))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(image), 2835, 2835,
                            256, 0))
        f.write(table + image)


def read_hog_member(path, wanted):
    with open(path, "rb") as f:
        data = f.read()
    at = 3
    while at < len(data):
        name = data[at:at + 13].split(b"\0")[0].decode()
        size, = struct.unpack_from("<i", data, at + 13)
        if name.lower() == wanted:
            return data[at + 17:at + 17 + size]
        at += 17 + size
    raise KeyError(wanted)


def colours_of(palette):
    return [tuple((4 * v) & 0xFF for v in palette[3 * i:3 * i + 3]) for i in range(256)]


def table(text):
    """The rows of a tab-separated table with a header line, as dictionaries ("#" lines left
    out)."""
    lines = [line.split("\t") for line in text.splitlines() if line and not line.startswith("#")]
    return [dict(zip(lines[0], line)) for line in lines[1:]]


def manifest(folder):
    """The manifest's rows by position."""
    with open(os.path.join(folder, "quorvel-manifest.tsv")) as f:
        return {int(row["index"]): row for row in table(f.read())}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    cli = os.path.abspath(sys.argv[1])
    if not os.access(cli, os.X_OK):
        sys.exit("%s: not an executable program (give the path of quorvel-cli)" % sys.argv[1])
    work = sys.argv[2] if len(sys.argv) == 3 else tempfile.mkdtemp(prefix="d2demo-check.")
    subprocess.run([sys.executable, shape.__file__, work], check=True)
    pig_path = os.path.join(work, "d2demo.pig")
    ham_path = os.path.join(work, "d2demo.ham")
    hog_path = os.path.join(work, "d2demo.hog")
    with open(pig_path, "rb") as f:
        pig = f.read()
    headers, start = read_pig(pig)
    groupa = colours_of(read_hog_member(hog_path, "groupa.256"))
    default = colours_of(read_hog_member(hog_path, "default.256"))
    frames = sum(1 for h in headers if h["frame"] & 0x40)
    animations = sum(1 for h in headers if h["frame"] == 0x40)
    compressed = sum(1 for h in headers if h["flags"] & shape.FLAG_COMPRESSED)
    extended = sorted((h["width"], h["height"]) for h in headers if h["width"] > 255)
    print("file set: %d bitmaps, %d animations, %d frames, %d compressed, %d plain, widths "
          "past 255: %s" % (len(headers), animations, frames, compressed,
                            len(headers) - compressed, extended))
    last = headers[-1]
    ends = start + last["offset"] + (struct.unpack_from("<i", pig, start + last["offset"])[0]
                                     if last["flags"] & shape.FLAG_COMPRESSED
                                     else last["width"] * last["height"])
    check((len(headers), animations, frames, compressed, extended, ends) ==
          (1710, 176, 1492, 1661, [(320, 53), (320, 200), (320, 200)], len(pig)),
          "the file set is not in the demo's shape")

    palette = [line for line in run(cli, "info", pig_path).splitlines() if "alette" in line]
    print("info: " + " / ".join(palette))
    check(any("groupa.256" in line for line in palette), "info names no groupa.256")

    # list: one line a bitmap, with the true sizes.
    lines = table(run(cli, "list", "--tsv", pig_path))
    check(len(lines) == shape.BITMAPS, "list gives %d lines, not 1710" % len(lines))
    wrong = [i for i, (h, line) in enumerate(zip(headers, lines))
             if (line["kind"], line["width"], line["height"]) != ("bitmap", str(h["width"]),
                                                                  str(h["height"]))]
    check(not wrong, "list sizes differ at %s" % wrong[:5])
    print("list: %d bitmaps, %d sizes as the headers give them" % (len(lines),
                                                                   len(lines) - len(wrong)))

    # save: byte for byte.
    saved = os.path.join(work, "saved.pig")
    run(cli, "save", pig_path, "-o", saved)
    with open(saved, "rb") as f:
        check(f.read() == pig, "the unchanged save differs from the file read")
    print("save: identical (%d bytes)" % len(pig))

    # export-all: the pixels of every bitmap, in groupa's colours.
    exported = os.path.join(work, "export")
    run(cli, "export-all", pig_path, exported)
    files = manifest(exported)
    check(len(files) == shape.BITMAPS, "export-all wrote %d files" % len(files))
    mismatched = []
    for position, header in enumerate(headers):
        name = files.get(position, {}).get("file")
        if name is None:
            mismatched.append((position, "no file"))
            continue
        width, height, colours, pixels = read_bmp(os.path.join(exported, name))
        expected = decode_body(pig, start + header["offset"], header["width"], header["height"],
                               header["flags"])
        if (width, height) != (header["width"], header["height"]):
            mismatched.append((position, "size"))
        elif any(colours[p] != groupa[e] for p, e in zip(pixels, expected)):
            mismatched.append((position, "pixels"))
    check(not mismatched, "exported bitmaps differ: %s" % mismatched[:5])
    check(groupa != default, "the two palettes are the same")
    print("export-all: %d bitmaps, %d equal to the independent decode in groupa's colours"
          % (len(headers), len(headers) - len(mismatched)))

    # Sounds of the data file: list, export-all and export give the raw bytes.
    with open(ham_path, "rb") as f:
        ham = f.read()
    area, = struct.unpack_from("<i", ham, 8)
    count, = struct.unpack_from("<i", ham, area)
    sounds = []
    data_start = area + 4 + 20 * count
    for i in range(count):
        name, samples, length, offset = struct.unpack_from("<8siii", ham, area + 4 + 20 * i)
        sounds.append((name.split(b"\0")[0].decode(), ham[data_start + offset:
                                                          data_start + offset + length]))
    listed = table(run(cli, "list", "--tsv", ham_path))
    check(len(listed) == shape.SOUNDS == count, "the data file lists %d sounds" % len(listed))
    check([(line["kind"], line["name"], line["length"]) for line in listed] ==
          [("sound", name, str(len(raw))) for name, raw in sounds],
          "the sounds listed are not those of the data file")
    sound_folder = os.path.join(work, "sounds")
    run(cli, "export-all", ham_path, sound_folder)
    sound_files = manifest(sound_folder)
    wrong = []
    for position, (name, raw) in enumerate(sounds):
        wav = sound_files.get(position, {}).get("file")
        if wav is None or wav_samples(os.path.join(sound_folder, wav)) != raw:
            wrong.append(name)
    one = os.path.join(work, "one.wav")
    run(cli, "export", ham_path, sounds[5][0], one)
    check(wav_samples(one) == sounds[5][1], "export of %s differs" % sounds[5][0])
    check(not wrong, "exported sounds differ: %s" % wrong[:5])
    print("sounds: %d listed, %d exported as their raw bytes (and %s by export)"
          % (len(listed), len(sounds) - len(wrong), sounds[5][0]))

    # One replaced bitmap written as a patch.
    # A frame from 10 on of a 6-letter name: its name holds one digit behind the NUL.
    position = next(i for i, h in enumerate(headers)
                    if h["frame"] == 0x40 + 11 and h["name"].index(b"\0") == 6)
    header = headers[position]
    width, height = header["width"], header["height"]
    new_pixels = bytes((x // 4 + y) % 200 for y in range(height) for x in range(width))
    picture = os.path.join(work, "new.bmp")
    write_bmp(picture, width, height, groupa, new_pixels)
    base = header["name"].split(b"\0")[0].decode()
    entry = "%s#12" % base
    patch = os.path.join(work, "level01.pog")
    run(cli, "replace", pig_path, entry, picture, "-o", patch)
    with open(patch, "rb") as f:
        pog = f.read()
    signature, version, kept = struct.unpack_from("<4sii", pog, 0)
    number, = struct.unpack_from("<H", pog, 12)
    raw = pog[14:32]
    frame, w, h, ext, flags, average, offset = struct.unpack_from("<BBBBBBI", raw, 8)
    body_at = 14 + 18
    check((signature, version, kept) == (b"DPOG", 1, 1), "patch header %r" % ((signature, version,
                                                                               kept),))
    check(number == position + 1, "patch number %d, not %d" % (number, position + 1))
    check(raw[:8] == header["name"], "patch name %r" % raw[:8])
    check(frame == header["frame"], "patch frame byte %d" % frame)
    check((w + 256 * (ext & 15), h + 256 * (ext >> 4)) == (width, height), "patch size")
    check(offset == 0, "patch body offset %d" % offset)
    check(flags & ~(shape.FLAG_COMPRESSED | 32) == header["flags"] & ~(
        shape.FLAG_COMPRESSED | shape.FLAG_TRANSPARENT | shape.FLAG_SEE_THROUGH | 32),
        "patch flags %d against %d" % (flags, header["flags"]))
    body = decode_body(pog, body_at, width, height, flags)
    end = body_at + (struct.unpack_from("<i", pog, body_at)[0]
                     if flags & shape.FLAG_COMPRESSED else width * height)
    check(body == new_pixels, "the patch's body is not the new picture")
    check(end == len(pog), "the patch holds %d bytes past its body" % (len(pog) - end))
    mean = [sum(groupa[p][c] for p in new_pixels) / len(new_pixels) for c in range(3)]
    nearest = min(range(254), key=lambda i: sum((groupa[i][c] - mean[c]) ** 2 for c in range(3)))
    check(average == nearest, "patch average colour %d, nearest to the mean is %d"
          % (average, nearest))
    print("patch: %s (@%d) as number %d, %d x %d, flags %d, average %d, %d bytes"
          % (entry, position, number, width, height, flags, average, len(pog)))

    listing = table(run(cli, "--patch", patch, "list", "--tsv", pig_path))
    marked = [int(line["index"]) for line in listing if line.get("patched")]
    check(marked == [position], "list --patch marks %s, not %d" % (marked, position))
    line = listing[position]
    check((line["name"], line["frame"], line["width"], line["height"], line["flags"]) ==
          (base, str(frame), str(width), str(height), str(flags)),
          "list --patch shows %s" % line)
    print("list --patch: only @%d marked, shown as %s %s %s x %s flags %s" % (
        position, line["name"], line["frame"], line["width"], line["height"], line["flags"]))
    listed = run(cli, "patch", "list", patch, "--pig", pig_path)
    check(base in listed and str(number) in listed, "patch list names no %s" % entry)
    shown = os.path.join(work, "shown.bmp")
    run(cli, "--patch", patch, "export", pig_path, entry, shown)
    _, _, colours, pixels = read_bmp(shown)
    if check([colours[p] for p in pixels] == [groupa[p] for p in new_pixels],
             "export --patch does not show the patched bitmap"):
        print("export --patch: the patched bitmap")

    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print("every check holds (files in %s)" % work)
    return 0


def wav_samples(path):
    with open(path, "rb") as f:
        data = f.read()
    at = 12
    while at + 8 <= len(data):
        tag, size = struct.unpack_from("<4sI", data, at)
        if tag == b"data":
            return data[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    return None


if __name__ == "__main__":
    sys.exit(main())
