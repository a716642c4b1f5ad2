// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/PigFormat.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

#include <algorithm>

namespace quorvel {

// Translates bitmap and sound headers to and from their stored bytes, and works out sizes and
// frame numbers from the packed fields. One pair of helpers, PutBitmapFields and TakeBitmapFields,
// serves both bitmap layouts; they mirror each other field by field, so a change to one needs the
// same change in the other. The bytes do not tell their layout: the choice of Decode or
// DecodeLater sets it, and the size and frame methods then follow it.
std::string EntryNameOf(const NameField& name) {
    const auto end = std::find(name.begin(), name.end(), '\0');
    return std::string(name.begin(), end);
}

NameField NameFieldOf(const std::string& entryName) {
    NameField field{};
    // A longer name is cut at 8 characters. One of exactly 8 leaves no NUL, which EntryNameOf
    // accepts.
    std::copy_n(entryName.begin(), std::min(entryName.size(), NameFieldSize), field.begin());
    return field;
}

namespace {

constexpr std::uint8_t NibbleMask = 0x0F;
constexpr int NibbleBits = 4;

// Low byte 64 with nibble 2 gives 64 + 512 = 576; the largest result, 4095, fits 16 bits.
std::uint16_t Extended(std::uint8_t low, int nibble) {
    return static_cast<std::uint16_t>(low + SizeExtensionStep * nibble);
}

} // namespace

std::uint16_t BitmapHeader::Width() const {
    if (Layout == HeaderLayout::LaterGame) {
        return Extended(WidthByte, SizeExtension & NibbleMask);
    }
    // Only the exact value counts: frame byte 0x81 still takes its width from WidthByte.
    if (Frame != FrameWide) {
        return WidthByte;
    }
    return WidthByte == HighResWidthByte ? HighResWidth : WideWidth;
}

std::uint16_t BitmapHeader::Height() const {
    if (Layout == HeaderLayout::LaterGame) {
        // The shift leaves just bits 4-7 of the byte, so no mask is needed.
        return Extended(HeightByte, SizeExtension >> NibbleBits);
    }
    return HeightByte;
}

int BitmapHeader::AnimationFrame() const {
    constexpr std::uint8_t LaterFrameBit = 0x40;
    constexpr std::uint8_t LaterFrameMask = 0x3F;
    if (Layout == HeaderLayout::LaterGame) {
        // 0x40 gives 1 and 0x7F gives 64. The upper bound turns away bytes with bit 7 set, such as
        // 0xC5, which has bit 6 as well.
        return (Frame & LaterFrameBit) != 0 && Frame < FrameWide ? (Frame & LaterFrameMask) + 1 : 0;
    }
    return FrameNumber(Frame);
}

std::uint16_t BitmapHeader::MaxHeight() const {
    return Layout == HeaderLayout::LaterGame ? MaxLaterBitmapSide : MaxBitmapHeight;
}

WidthFit FitOfWidth(std::int32_t width, const BitmapHeader& header) {
    if (header.Layout == HeaderLayout::LaterGame) {
        // The frame byte plays no part here, since no width in this layout changes it; even 320
        // fits a frame of an animation.
        return width > MaxLaterBitmapSide ? WidthFit::TooWideForTheWidthByte : WidthFit::Fits;
    }
    return FitOfWidth(width, header.Frame);
}

BitmapHeader BitmapHeader::WithPictureSize(std::uint16_t width, std::uint16_t height) const {
    BitmapHeader header = *this;
    // Keeps the low 8 bits; for the later game the rest of the height goes into the extension
    // below.
    header.HeightByte = static_cast<std::uint8_t>(height);
    if (Layout == HeaderLayout::LaterGame) {
        header.WidthByte = static_cast<std::uint8_t>(width);
        // 640 x 480 is 2 x 256 + 128 by 1 x 256 + 224: the low bytes become 128 and 224, the
        // extension 0x12.
        header.SizeExtension =
            static_cast<std::uint8_t>(((width / SizeExtensionStep) & NibbleMask) |
                                      (((height / SizeExtensionStep) & NibbleMask) << NibbleBits));
        return header;
    }
    // This overwrites the frame byte, and would lose an animation's frame number; FitOfWidth
    // refuses that case and must be asked first.
    if (width == WideWidth) {
        header.Frame = FrameWide;
        header.WidthByte = WideWidthByte;
    } else {
        header.WidthByte = static_cast<std::uint8_t>(width);
        // Left in place, 0x80 would make Width() ignore the new width byte. Other frame bytes, an
        // animation's among them, are kept.
        if (header.Frame == FrameWide) {
            header.Frame = 0;
        }
    }
    return header;
}

namespace {

void PutName(ByteWriter& writer, const NameField& name) {
    for (const char c : name) {
        writer.U8(static_cast<std::uint8_t>(c));
    }
}

// Takes all 8 bytes, including those behind a NUL, so that a header read and written again keeps
// them.
NameField TakeName(ByteReader& reader) {
    NameField name{};
    const auto bytes = reader.Take(NameFieldSize);
    std::transform(bytes.begin(), bytes.end(), name.begin(),
                   [](std::uint8_t byte) { return static_cast<char>(byte); });
    return name;
}

// The writer must already hold at least Size bytes, because the copy does not check.
template <std::size_t Size> std::array<std::uint8_t, Size> Filled(const ByteWriter& writer) {
    std::array<std::uint8_t, Size> bytes{};
    std::copy_n(writer.Bytes().begin(), Size, bytes.begin());
    return bytes;
}

// The fields in their order; the later game's size extension stands behind the height byte.
void PutBitmapFields(ByteWriter& writer, const BitmapHeader& header) {
    PutName(writer, header.Name);
    writer.U8(header.Frame);
    writer.U8(header.WidthByte);
    writer.U8(header.HeightByte);
    if (header.Layout == HeaderLayout::LaterGame) {
        writer.U8(header.SizeExtension);
    }
    writer.U8(header.Flags);
    writer.U8(header.AverageColor);
    writer.I32(header.Offset);
}

BitmapHeader TakeBitmapFields(std::span<const std::uint8_t> bytes, HeaderLayout layout) {
    ByteReader reader(bytes);
    BitmapHeader header;
    header.Layout = layout;
    header.Name = TakeName(reader);
    header.Frame = reader.U8();
    header.WidthByte = reader.U8();
    header.HeightByte = reader.U8();
    if (layout == HeaderLayout::LaterGame) {
        header.SizeExtension = reader.U8();
    }
    header.Flags = reader.U8();
    header.AverageColor = reader.U8();
    header.Offset = reader.I32();
    return header;
}

// The header's bytes in `layout`, whatever layout it was read in.
template <std::size_t Size>
std::array<std::uint8_t, Size> EncodedIn(BitmapHeader header, HeaderLayout layout) {
    // Changes only the copy passed in. A later-game header written in the first game's layout
    // loses its extension, so a width of 576 is stored as 64.
    header.Layout = layout;
    ByteWriter writer(Size);
    PutBitmapFields(writer, header);
    return Filled<Size>(writer);
}

} // namespace

std::array<std::uint8_t, BitmapHeaderSize> BitmapHeader::Encode() const {
    return EncodedIn<BitmapHeaderSize>(*this, HeaderLayout::FirstGame);
}

BitmapHeader BitmapHeader::Decode(std::span<const std::uint8_t, BitmapHeaderSize> bytes) {
    return TakeBitmapFields(bytes, HeaderLayout::FirstGame);
}

std::array<std::uint8_t, LaterBitmapHeaderSize> BitmapHeader::EncodeLater() const {
    return EncodedIn<LaterBitmapHeaderSize>(*this, HeaderLayout::LaterGame);
}

BitmapHeader BitmapHeader::DecodeLater(std::span<const std::uint8_t, LaterBitmapHeaderSize> bytes) {
    return TakeBitmapFields(bytes, HeaderLayout::LaterGame);
}

std::array<std::uint8_t, SoundHeaderSize> SoundHeader::Encode() const {
    ByteWriter writer(SoundHeaderSize);
    PutName(writer, Name);
    writer.I32(Length);
    writer.I32(DataLength);
    writer.I32(Offset);
    return Filled<SoundHeaderSize>(writer);
}

// Length 5 with DataLength 3 is packed. Length 1 with DataLength 1 is not, though the half rounds
// up to 1, because the two are equal. The test for a positive Length keeps out -1 with 0, which
// would otherwise pass.
bool SoundHeader::Packed() const {
    // In 64 bits: Length may be anything a file holds.
    return DataLength != Length && Length > 0 && DataLength == (std::int64_t{Length} + 1) / 2;
}

// A DataLength that fits neither case is ignored: Length 1000 with DataLength 300 takes 1000
// bytes.
std::int32_t SoundHeader::StoredSize() const {
    return Packed() ? DataLength : Length;
}

SoundHeader SoundHeader::Decode(std::span<const std::uint8_t, SoundHeaderSize> bytes) {
    ByteReader reader(bytes);
    SoundHeader header;
    header.Name = TakeName(reader);
    header.Length = reader.I32();
    header.DataLength = reader.I32();
    header.Offset = reader.I32();
    return header;
}

} // namespace quorvel
