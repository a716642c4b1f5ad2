// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds PIG file images for the tests: headers from fields, bodies packed in directory order
// (bitmaps, then sounds) by the product's writer unless a test gives an entry its own offset.
// With `layout` LaterGame the image is the later game's "PPIG" file: 18-byte headers whose width
// and height above 255 go into the size extension, no sounds.

#include "common/ByteWriter.h"
#include "formats/pig/PigFormat.h"
#include "formats/pig/PigLayout.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testing {

struct PigBitmap {
    std::string name;
    std::optional<NameField> nameField; // all 8 bytes as stored, in place of `name`
    std::uint8_t frame = 0;
    std::uint16_t width = 0; // the first game's: the width byte
    std::uint16_t height = 0;
    std::uint8_t flags = 0;
    std::uint8_t averageColor = 0;
    std::vector<std::uint8_t> body;
    std::optional<std::int32_t> offset; // else packed
};

struct PigSound {
    std::string name;
    std::vector<std::uint8_t> body; // its size is DataLength
    std::optional<std::int32_t> offset;
    std::optional<std::int32_t> length; // else DataLength
    // DataLength claimed beyond the body given: a test makes the file that long itself (a sparse
    // file, the body's end a hole), else the body is cut short.
    std::optional<std::int32_t> dataLength;
};

// A plain body of the given size, each byte telling its entry and position apart.
inline std::vector<std::uint8_t> PatternBody(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> body(size);
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
    }
    return body;
}

// A compressed body with its size word in place; the rest is filler, as the save never decodes it.
// `length` bytes of it are built (all of it unless a test wants a body that claims more).
inline std::vector<std::uint8_t> CompressedBody(std::int32_t size, std::uint8_t seed,
                                                std::size_t length = 0) {
    std::vector<std::uint8_t> body = PatternBody(length != 0 ? length : std::size_t(size), seed);
    const auto word = I32Bytes(size);
    std::copy(word.begin(), word.end(), body.begin());
    return body;
}

// A compressed body coded by the games' rules, with `pixel(x, y)` run-length coded (greedy runs of
// at most 31; a literal for a single pixel below 0xE0, else a run) and 0xE0 closing each row.
// `wideTable`: a table of one 16-bit size per row (640-wide pictures, the later game's flags 32),
// else one byte a row, which the caller keeps to rows of at most 255 bytes. The size word is
// 4 + the table + the sum of the sizes.
template <typename Pixel>
std::vector<std::uint8_t> CodedBody(std::uint16_t width, std::uint16_t rows, Pixel pixel,
                                    bool wideTable) {
    std::vector<std::uint8_t> table;
    std::vector<std::uint8_t> codes;
    for (int y = 0; y < rows; ++y) {
        const std::size_t rowStart = codes.size();
        for (int x = 0; x < width;) {
            const std::uint8_t index = pixel(x, y);
            int run = 1;
            while (x + run < width && run < 31 && pixel(x + run, y) == index) {
                ++run;
            }
            if (run == 1 && index < 0xE0) {
                codes.push_back(index);
            } else {
                codes.push_back(static_cast<std::uint8_t>(0xE0 | run));
                codes.push_back(index);
            }
            x += run;
        }
        codes.push_back(0xE0);
        const std::size_t rowSize = codes.size() - rowStart;
        table.push_back(static_cast<std::uint8_t>(rowSize));
        if (wideTable) {
            table.push_back(static_cast<std::uint8_t>(rowSize >> 8));
        }
    }
    std::vector<std::uint8_t> body(4);
    body.insert(body.end(), table.begin(), table.end());
    body.insert(body.end(), codes.begin(), codes.end());
    const auto word = I32Bytes(static_cast<std::int32_t>(body.size()));
    std::copy(word.begin(), word.end(), body.begin());
    return body;
}

template <typename Pixel>
std::vector<std::uint8_t> WideCompressedBody(std::uint16_t width, std::uint16_t rows, Pixel pixel) {
    return CodedBody(width, rows, pixel, true);
}

// A bitmap of any size a header holds: the later game's past 255 (the first game's takes the
// width byte and the height byte).
inline PigBitmap LaterBitmap(std::string name, std::uint16_t width, std::uint16_t height,
                             std::vector<std::uint8_t> body, std::uint8_t flags = 0,
                             std::uint8_t frame = 0) {
    PigBitmap bitmap;
    bitmap.name = std::move(name);
    bitmap.width = width;
    bitmap.height = height;
    bitmap.body = std::move(body);
    bitmap.flags = flags;
    bitmap.frame = frame;
    return bitmap;
}

inline PigBitmap Bitmap(std::string name, std::uint8_t width, std::uint8_t height,
                        std::vector<std::uint8_t> body, std::uint8_t flags = 0,
                        std::uint8_t frame = 0) {
    return LaterBitmap(std::move(name), width, height, std::move(body), flags, frame);
}

inline PigSound Sound(std::string name, std::vector<std::uint8_t> body) {
    PigSound sound;
    sound.name = std::move(name);
    sound.body = std::move(body);
    return sound;
}

// A sound stored packed as the free version's file stores them: `samples` long, its body
// ceil(samples / 2) bytes.
inline PigSound PackedSound(std::string name, std::int32_t samples, std::uint8_t seed) {
    PigSound sound = Sound(std::move(name), PatternBody(std::size_t(samples + 1) / 2, seed));
    sound.length = samples;
    return sound;
}

struct PigBuilder {
    HeaderLayout layout = HeaderLayout::FirstGame;
    // Empty: version 1.0. Otherwise the bytes before the directory of a version 1.4 file; its
    // first four bytes are replaced by the directory offset (the leading block's size).
    std::vector<std::uint8_t> leading;
    std::vector<PigBitmap> bitmaps;
    std::vector<PigSound> sounds;
    std::vector<std::uint8_t> trailer; // behind the last body

    // The product's writer lays the file out; a test that gives an entry its own offset gets the
    // writer's directory with that offset, and the bodies where the headers point.
    std::vector<std::uint8_t> Build() const {
        const PigFileContents contents = Contents();
        std::vector<std::uint8_t> out;
        if (HasOwnOffsets()) {
            PigDirectory directory = LayOutPigFile(contents);
            for (std::size_t i = 0; i < bitmaps.size(); ++i) {
                directory.Bitmaps[i].Offset =
                    bitmaps[i].offset.value_or(directory.Bitmaps[i].Offset);
            }
            for (std::size_t i = 0; i < sounds.size(); ++i) {
                directory.Sounds[i].Offset = sounds[i].offset.value_or(directory.Sounds[i].Offset);
            }
            out = EncodePigFileStart(contents.Leading, directory);
            const std::vector<std::uint8_t> data = PlacedBodies(directory);
            out.insert(out.end(), data.begin(), data.end());
        } else {
            out = EncodePigFile(contents);
        }
        out.insert(out.end(), trailer.begin(), trailer.end());
        return out;
    }

private:
    PigFileContents Contents() const {
        PigFileContents contents;
        contents.Layout = layout;
        contents.Leading = leading;
        for (const PigBitmap& b : bitmaps) {
            BitmapHeader header;
            header.Layout = layout;
            header.Name = b.nameField.value_or(NameFieldOf(b.name));
            header.Frame = b.frame;
            header.WidthByte = static_cast<std::uint8_t>(b.width);
            header.HeightByte = static_cast<std::uint8_t>(b.height);
            if (layout == HeaderLayout::LaterGame) {
                header.SizeExtension =
                    static_cast<std::uint8_t>((b.width >> 8) | (b.height >> 8) << 4);
            }
            header.Flags = b.flags;
            header.AverageColor = b.averageColor;
            contents.Bitmaps.push_back(header);
            contents.BitmapBodies.push_back(b.body);
        }
        for (const PigSound& s : sounds) {
            SoundHeader header;
            header.Name = NameFieldOf(s.name);
            header.DataLength = s.dataLength.value_or(static_cast<std::int32_t>(s.body.size()));
            header.Length = s.length.value_or(header.DataLength);
            contents.Sounds.push_back(header);
            contents.SoundBodies.push_back(s.body);
        }
        return contents;
    }

    bool HasOwnOffsets() const {
        return std::any_of(bitmaps.begin(), bitmaps.end(),
                           [](const PigBitmap& b) { return b.offset.has_value(); }) ||
               std::any_of(sounds.begin(), sounds.end(),
                           [](const PigSound& s) { return s.offset.has_value(); });
    }

    // Every body at its header's offset, in list order (a later one overwrites an earlier one
    // where they share bytes); the bytes no body covers are 0xEE.
    std::vector<std::uint8_t> PlacedBodies(const PigDirectory& directory) const {
        std::vector<std::uint8_t> data;
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            Place(data, directory.Bitmaps[i].Offset, bitmaps[i].body);
        }
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            Place(data, directory.Sounds[i].Offset, sounds[i].body);
        }
        return data;
    }

    static void Place(std::vector<std::uint8_t>& data, std::int32_t offset,
                      const std::vector<std::uint8_t>& body) {
        const std::size_t end = std::size_t(offset) + body.size();
        if (data.size() < end) {
            data.resize(end, 0xEE);
        }
        std::copy(body.begin(), body.end(), data.begin() + offset);
    }
};

} // namespace quorvel::testing
