#pragma once
// The PIG resource file: one file with every bitmap and sound of the game.
//
// Two layouts, told apart by the first little-endian int32 X of the file:
//   X < 10000 (signed): version 1.0, the directory starts at offset 0 and X is its BitmapCount;
//   X >= 10000:         version 1.4, X is the directory offset; bytes 4..X-1 are carried unread.
// Directory: BitmapCount (int32), SoundCount (int32), BitmapCount 17-byte bitmap headers,
// SoundCount 20-byte sound headers. The data area follows the last sound header and runs to the
// end of the file; every header's Offset counts from the data-area start.
//
// A bitmap body is plain (Width x Height palette indices, rows top down) unless Flags has
// FlagCompressed set; a compressed body starts with an int32 that is the body's whole size, those
// four bytes included, followed by one row-length byte per row and the coded rows. A sound body is
// Length bytes of 8-bit unsigned mono samples at 11,025 Hz.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

inline constexpr std::int32_t Version14Threshold = 10000;
inline constexpr std::int32_t MaxBitmapCount = 4000;
inline constexpr std::int32_t MaxSoundCount = 400;
inline constexpr std::size_t NameFieldSize = 8;
inline constexpr std::size_t BitmapHeaderSize = 17;
inline constexpr std::size_t SoundHeaderSize = 20;
inline constexpr std::size_t DirectoryCountsSize = 8;
// Smallest file IsPIGFile accepts.
inline constexpr std::int64_t MinPigFileSize = 25;

// Frame byte values.
inline constexpr std::uint8_t FrameWide = 0x80;   // exactly this: 320 wide, WidthByte ignored
inline constexpr std::uint8_t FrameFirst = 64;    // first frame of an animation
inline constexpr std::uint8_t FrameLast = 100;    // highest frame byte of an animation
inline constexpr std::uint16_t WideWidth = 320;   // the width FrameWide stands for
inline constexpr std::uint8_t WideWidthByte = 64; // what the game stores beside FrameWide
inline constexpr std::uint16_t MaxBitmapHeight = 255;

// Flags bits; other bits are carried unchanged.
inline constexpr std::uint8_t FlagTransparent = 1;
inline constexpr std::uint8_t FlagSeeThrough = 2;
inline constexpr std::uint8_t FlagCompressed = 8;

// Compressed body: size word, then one row-table byte per row.
inline constexpr std::size_t CompressedSizeWordSize = 4;

using NameField = std::array<char, NameFieldSize>;

// The entry name: the field up to its first NUL, or all 8 bytes when none is NUL.
std::string EntryNameOf(const NameField& name);

// The field for a name of at most 8 characters, padded with NULs.
NameField NameFieldOf(const std::string& entryName);

// The 17-byte bitmap header, field by field.
struct BitmapHeader {
    NameField Name{};
    std::uint8_t Frame = 0;
    std::uint8_t WidthByte = 0;
    std::uint8_t HeightByte = 0;
    std::uint8_t Flags = 0;
    std::uint8_t AverageColor = 0;
    std::int32_t Offset = 0;

    // 320 when Frame is exactly 0x80, else WidthByte.
    std::uint16_t Width() const;

    std::array<std::uint8_t, BitmapHeaderSize> Encode() const;
    static BitmapHeader Decode(std::span<const std::uint8_t, BitmapHeaderSize> bytes);

    friend bool operator==(const BitmapHeader&, const BitmapHeader&) = default;
};

// The 20-byte sound header.
struct SoundHeader {
    NameField Name{};
    std::int32_t Length = 0;     // bytes of the body
    std::int32_t DataLength = 0; // a second length, carried unchanged (a WAV import sets it)
    std::int32_t Offset = 0;

    std::array<std::uint8_t, SoundHeaderSize> Encode() const;
    static SoundHeader Decode(std::span<const std::uint8_t, SoundHeaderSize> bytes);

    friend bool operator==(const SoundHeader&, const SoundHeader&) = default;
};

// 0 for a version 1.0 file, else X itself.
std::int32_t DirectoryOffsetFor(std::int32_t firstWord);

// DirectoryOffset + 8 + 17 x bitmaps + 20 x sounds, in 64 bits.
std::int64_t DataAreaStartFor(std::int32_t directoryOffset, std::int32_t bitmapCount,
                              std::int32_t soundCount);

// The acceptance test of every open: the file exists, is at least 25 bytes long, its directory's
// two counts lie inside it, and they are at most 4000 bitmaps and 400 sounds (signed: a negative
// count passes here and fails the load). It does not check that headers or bodies fit.
bool IsPIGFile(const std::string& path);

// Little-endian int32 helpers for the PIG and its bodies.
std::int32_t ReadInt32(std::span<const std::uint8_t, 4> bytes);
std::array<std::uint8_t, 4> Int32Bytes(std::int32_t value);

} // namespace quorvel
