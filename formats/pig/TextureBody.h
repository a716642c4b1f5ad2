// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two layouts of a bitmap's pixel data (its body), in the resource file and in a replacement.
//
// Plain: Width x Height palette indices, top row first, no padding.
// Compressed: int32 S, the body's whole size with these 4 bytes; the row table, Height row-length
// bytes (written by the encoder), or Height 16-bit sizes in a 640-wide picture's wide table
// (BodyLayout.h), skipped by the decoder; then the coded rows, top row first. In a coded row a
// byte below 0xE0 is one pixel; a byte 0xE0..0xFF is a run of (byte AND 0x1F) pixels of the index
// in the byte after it; every row ends with the end-of-row code 0xE0 after its Width-th pixel.
// Indices 0xE0 and above can only be written as runs, and a coded row that the encoder writes is
// at most 255 bytes long (a wide table's rows may be longer). The later game marks a body with the
// wide table by its flags (32); its encoder uses that table only where a row passes 255 bytes.

#include "formats/InputFault.h"
#include "formats/bmp/Dib.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

inline constexpr std::uint8_t RunCodeMask = 0xE0;
inline constexpr std::uint8_t RunLengthMask = 0x1F;
inline constexpr std::uint8_t EndOfRowCode = 0xE0;
inline constexpr std::uint8_t MaxRunLength = 31;
inline constexpr std::size_t MaxCodedRowBytes = 255;
inline constexpr std::uint8_t TransparentIndex = 255;
inline constexpr std::uint8_t SeeThroughIndex = 254;
// What a pixel that the body does not set shows.
inline constexpr std::uint8_t UnsetPixelIndex = 255;

inline constexpr const char* CompressedBitmapErrorText = "Error reading compressed bitmap!";
inline constexpr const char* ShortBitmapErrorText = "Error reading bitmap!";

// Decodes `body` into the 8-bit bottom-up pixel array of a width x height DIB (at least
// DIBRowBytes(width * 8) * height bytes; the caller fills it with UnsetPixelIndex first).
// Nothing outside `body` is read, whatever its size word and codes say. A run past the right edge
// of its row, codes that end before the picture does, or a size word that does not fit the body
// give the fault CompressedBitmapErrorText, a plain body shorter than the picture
// ShortBitmapErrorText; the pixels decoded until then stay. Passes when the body was decoded
// whole. std::invalid_argument for a pixel array too small for the picture. `wideRowSizes` (the
// later game's flags 32): the row table has 16-bit sizes; else the table is told from the body.
Checked DecodeTextureBody(std::span<const std::uint8_t> body, std::uint16_t width,
                          std::uint16_t height, bool compressed, std::span<std::uint8_t> dibPixels,
                          bool wideRowSizes = false);

// The 8-bit DIB of a body: the header of FillDIBHeader(width, height, 8), `colors`, and the
// pixels decoded into an array filled with UnsetPixelIndex, with DecodeTextureBody's fault when
// the body stopped short (the picture then holds what was decoded until the fault).
Decoded<Dib> BuildTextureDIB(std::span<const std::uint8_t> body, std::uint16_t width,
                             std::uint16_t height, bool compressed, const ColorTable& colors,
                             bool wideRowSizes = false);

// A body made by EncodeTextureBody and what it says about the picture.
struct EncodedTexture {
    std::vector<std::uint8_t> Body;
    bool Compressed = false;   // Body has the compressed layout (Flags value 8)
    bool WideRowSizes = false; // its row table has 16-bit sizes (the later game's Flags value 32)
    bool Transparent = false;  // the picture holds index 255 (Flags value 1)
    bool SeeThrough = false;   // the picture holds index 254 (Flags value 2)
};

// Which row tables an encoder may write.
enum class RowSizes {
    Narrow,     // the first game's: one byte a row, so no coded row passes 255 bytes
    WideAllowed // the later game's: 16-bit sizes when a row passes 255 bytes
};

// The smaller of the plain and the compressed body of an 8-bit DIB, plain when both are equal.
// A coded row that passes 255 bytes makes it plain, or with RowSizes::WideAllowed compressed with
// the wide table when that is still smaller. Every body that fits the narrow table is the one the
// first game's rules give.
EncodedTexture EncodeTextureBody(const Dib& dib, RowSizes sizes = RowSizes::Narrow);

} // namespace quorvel
