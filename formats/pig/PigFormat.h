// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PIG resource file's entries: one file with every bitmap and sound of the game.
//
// The directory (PigDirectory.h) holds BitmapCount 17-byte bitmap headers and SoundCount 20-byte
// sound headers; every header's Offset counts from the start of the data area behind it.
//
// A bitmap body is plain (Width x Height palette indices, rows top down) unless Flags has
// FlagCompressed set; a compressed body starts with an int32 that is the body's whole size, those
// four bytes included, followed by its row table and the coded rows (BodyLayout.h). A sound body
// is Length bytes of 8-bit unsigned mono samples at 11,025 Hz, unless it is stored packed.
//
// Real files hold two things more. High-resolution pictures in version 1.4 files: Frame 0x80 with
// WidthByte 128 is 640 pixels wide (Frame 0x80 with any other WidthByte is 320). Packed sounds in
// the free version's file: DataLength = ceil(Length / 2) and the stored body is DataLength bytes,
// 4 bits a sample in a packing no public description documents; such a body is carried, never
// converted.
//
// The later game's resource file ("PPIG", version 2; PigDirectory.h) holds bitmaps only, in
// 18-byte headers: the same fields, and behind the height byte a size extension whose bits 0-3
// add 256 x n to the width and bits 4-7 256 x n to the height. Its frame byte has bit 6 set for a
// frame of an animation and the frame's number from 0 in bits 0-5; bit 7 is never set, so no
// 0x80 rule applies. A frame's name field holds the base name, a NUL and the frame number's
// digits where they fit: the field is kept as all 8 bytes read. Flags 16 is carried unchanged;
// flags 32 marks a compressed body whose row table has a 16-bit size a row (TextureBody.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

inline constexpr std::size_t NameFieldSize = 8;
inline constexpr std::size_t BitmapHeaderSize = 17;
inline constexpr std::size_t LaterBitmapHeaderSize = 18;
inline constexpr std::size_t SoundHeaderSize = 20;
// The directory's two counts in front of its headers.
inline constexpr std::size_t DirectoryCountsSize = 8;

// Frame byte values.
inline constexpr std::uint8_t FrameWide = 0x80;       // exactly this: 320 wide, WidthByte ignored
inline constexpr std::uint8_t FrameFirst = 64;        // first frame of an animation
inline constexpr std::uint8_t FrameLast = 100;        // highest frame byte of an animation
inline constexpr std::uint16_t WideWidth = 320;       // the width FrameWide stands for
inline constexpr std::uint8_t WideWidthByte = 64;     // what the game stores beside FrameWide
inline constexpr std::uint8_t HighResWidthByte = 128; // beside FrameWide: 640 pixels wide
inline constexpr std::uint16_t HighResWidth = 640;
inline constexpr std::uint16_t MaxBitmapHeight = 255;

// The number of an animation's frame byte 64..100 (1..37), 0 for any other frame byte.
constexpr int FrameNumber(std::uint8_t frame) {
    return frame >= FrameFirst && frame <= FrameLast ? frame - FrameFirst + 1 : 0;
}

// Whether a picture `width` pixels wide can be stored in the header of an entry with the frame
// byte `frame`: the width byte holds 0 to 255, and 320 only as Frame 0x80, which a frame of an
// animation cannot have since its frame byte numbers the frame.
enum class WidthFit { Fits, TooWideForTheWidthByte, WideFrameOfAnAnimation };
constexpr WidthFit FitOfWidth(std::int32_t width, std::uint8_t frame) {
    if (width > 255 && width != WideWidth) {
        return WidthFit::TooWideForTheWidthByte;
    }
    if (width == WideWidth && FrameNumber(frame) > 0) {
        return WidthFit::WideFrameOfAnAnimation;
    }
    return WidthFit::Fits;
}

// Flags bits; other bits are carried unchanged.
inline constexpr std::uint8_t FlagTransparent = 1;
inline constexpr std::uint8_t FlagSeeThrough = 2;
inline constexpr std::uint8_t FlagCompressed = 8;
inline constexpr std::uint8_t FlagWideRowSizes = 32; // the later game's: 16-bit row sizes

// The later game's size extension: one nibble for each side.
inline constexpr std::uint16_t SizeExtensionStep = 256;
inline constexpr std::uint16_t MaxLaterBitmapSide = 255 + 15 * SizeExtensionStep; // 4095

// Which game's file a bitmap header belongs to: it decides how the size and the frame byte read.
enum class HeaderLayout : std::uint8_t { FirstGame, LaterGame };

// Compressed body: size word, then one row-table byte per row.
inline constexpr std::size_t CompressedSizeWordSize = 4;

using NameField = std::array<char, NameFieldSize>;

// The entry name: the field up to its first NUL, or all 8 bytes when none is NUL.
std::string EntryNameOf(const NameField& name);

// The field for a name of at most 8 characters, padded with NULs.
NameField NameFieldOf(const std::string& entryName);

// A bitmap header, field by field: the first game's 17 bytes, or the later game's 18 with the
// size extension.
struct BitmapHeader {
    NameField Name{};
    std::uint8_t Frame = 0;
    std::uint8_t WidthByte = 0;
    std::uint8_t HeightByte = 0;
    std::uint8_t SizeExtension = 0; // the later game's only; 0 in the first game's
    std::uint8_t Flags = 0;
    std::uint8_t AverageColor = 0;
    std::int32_t Offset = 0;
    HeaderLayout Layout = HeaderLayout::FirstGame; // not stored: the file's kind

    // The later game's: WidthByte + 256 x the extension's low nibble. The first game's: when
    // Frame is exactly 0x80, 640 for WidthByte 128, else 320; otherwise WidthByte.
    std::uint16_t Width() const;
    // The later game's: HeightByte + 256 x the extension's high nibble; the first game's
    // HeightByte (a 640-wide body may tell more, PigBodySize.h).
    std::uint16_t Height() const;

    // This header holding a picture of width x height (the width must fit, FitOfWidth, and the
    // height be at most MaxHeight()). The first game's: 320 wide is Frame 0x80 with the game's
    // WidthByte 64; any other width is the width byte itself and never keeps Frame 0x80. The
    // later game's: the low bytes and the extension; the frame byte stays.
    BitmapHeader WithPictureSize(std::uint16_t width, std::uint16_t height) const;
    // The tallest picture the header holds: 255, or 4095 for the later game's.
    std::uint16_t MaxHeight() const;
    // The number of the animation's frame from 1, 0 for a single picture: FrameNumber(Frame) of
    // the first game's frame bytes 64..100, and for the later game's any frame byte with bit 6
    // (its bits 0-5 count from 0, up to frame 64).
    int AnimationFrame() const;

    std::array<std::uint8_t, BitmapHeaderSize> Encode() const;
    static BitmapHeader Decode(std::span<const std::uint8_t, BitmapHeaderSize> bytes);
    std::array<std::uint8_t, LaterBitmapHeaderSize> EncodeLater() const;
    static BitmapHeader DecodeLater(std::span<const std::uint8_t, LaterBitmapHeaderSize> bytes);

    friend bool operator==(const BitmapHeader&, const BitmapHeader&) = default;
};

// FitOfWidth for the header's file: the later game's holds any width up to 4095.
WidthFit FitOfWidth(std::int32_t width, const BitmapHeader& header);

// The 20-byte sound header.
struct SoundHeader {
    NameField Name{};
    std::int32_t Length = 0;     // samples of the sound
    std::int32_t DataLength = 0; // equal to Length (a WAV import sets it), or the packed size
    std::int32_t Offset = 0;

    // The body is packed 4 bits a sample: DataLength is ceil(Length / 2) and not Length.
    bool Packed() const;
    // The bytes the body takes in the data area: DataLength when packed, else Length.
    std::int32_t StoredSize() const;

    std::array<std::uint8_t, SoundHeaderSize> Encode() const;
    static SoundHeader Decode(std::span<const std::uint8_t, SoundHeaderSize> bytes);

    friend bool operator==(const SoundHeader&, const SoundHeader&) = default;
};

} // namespace quorvel
