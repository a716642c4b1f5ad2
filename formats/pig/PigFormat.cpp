#include "formats/pig/PigFormat.h"

#include "common/BinaryFile.h"
#include "common/IoError.h"

#include <algorithm>
#include <cstring>

namespace quorvel {

std::int32_t ReadInt32(std::span<const std::uint8_t, 4> bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::array<std::uint8_t, 4> Int32Bytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

std::string EntryNameOf(const NameField& name) {
    const auto end = std::find(name.begin(), name.end(), '\0');
    return std::string(name.begin(), end);
}

NameField NameFieldOf(const std::string& entryName) {
    NameField field{};
    std::copy_n(entryName.begin(), std::min(entryName.size(), NameFieldSize), field.begin());
    return field;
}

std::uint16_t BitmapHeader::Width() const {
    if (Frame != FrameWide) {
        return WidthByte;
    }
    return WidthByte == HighResWidthByte ? HighResWidth : WideWidth;
}

std::array<std::uint8_t, BitmapHeaderSize> BitmapHeader::Encode() const {
    std::array<std::uint8_t, BitmapHeaderSize> bytes{};
    std::memcpy(bytes.data(), Name.data(), NameFieldSize);
    bytes[8] = Frame;
    bytes[9] = WidthByte;
    bytes[10] = HeightByte;
    bytes[11] = Flags;
    bytes[12] = AverageColor;
    const auto offset = Int32Bytes(Offset);
    std::copy(offset.begin(), offset.end(), bytes.begin() + 13);
    return bytes;
}

BitmapHeader BitmapHeader::Decode(std::span<const std::uint8_t, BitmapHeaderSize> bytes) {
    BitmapHeader header;
    std::memcpy(header.Name.data(), bytes.data(), NameFieldSize);
    header.Frame = bytes[8];
    header.WidthByte = bytes[9];
    header.HeightByte = bytes[10];
    header.Flags = bytes[11];
    header.AverageColor = bytes[12];
    header.Offset = ReadInt32(bytes.subspan<13, 4>());
    return header;
}

std::array<std::uint8_t, SoundHeaderSize> SoundHeader::Encode() const {
    std::array<std::uint8_t, SoundHeaderSize> bytes{};
    std::memcpy(bytes.data(), Name.data(), NameFieldSize);
    const auto put = [&bytes](std::size_t at, std::int32_t value) {
        const auto word = Int32Bytes(value);
        std::copy(word.begin(), word.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(8, Length);
    put(12, DataLength);
    put(16, Offset);
    return bytes;
}

bool SoundHeader::Packed() const {
    // In 64 bits: Length may be anything a file holds.
    return DataLength != Length && Length > 0 && DataLength == (std::int64_t{Length} + 1) / 2;
}

std::int32_t SoundHeader::StoredSize() const {
    return Packed() ? DataLength : Length;
}

SoundHeader SoundHeader::Decode(std::span<const std::uint8_t, SoundHeaderSize> bytes) {
    SoundHeader header;
    std::memcpy(header.Name.data(), bytes.data(), NameFieldSize);
    header.Length = ReadInt32(bytes.subspan<8, 4>());
    header.DataLength = ReadInt32(bytes.subspan<12, 4>());
    header.Offset = ReadInt32(bytes.subspan<16, 4>());
    return header;
}

std::int32_t DirectoryOffsetFor(std::int32_t firstWord) {
    return firstWord < Version14Threshold ? 0 : firstWord;
}

std::int64_t DataAreaStartFor(std::int32_t directoryOffset, std::int32_t bitmapCount,
                              std::int32_t soundCount) {
    return std::int64_t{directoryOffset} + std::int64_t{DirectoryCountsSize} +
           std::int64_t{BitmapHeaderSize} * bitmapCount +
           std::int64_t{SoundHeaderSize} * soundCount;
}

bool IsPIGFile(const std::string& path) {
    try {
        BinaryFile file = BinaryFile::OpenRead(path);
        const std::int64_t size = file.Size();
        if (size < MinPigFileSize) {
            return false;
        }
        const std::int32_t directoryOffset = DirectoryOffsetFor(file.ReadInt32());
        if (std::int64_t{directoryOffset} + std::int64_t{DirectoryCountsSize} > size) {
            return false;
        }
        file.Seek(directoryOffset);
        const std::int32_t bitmapCount = file.ReadInt32();
        const std::int32_t soundCount = file.ReadInt32();
        return bitmapCount <= MaxBitmapCount && soundCount <= MaxSoundCount;
    } catch (const IoError&) {
        // A file that cannot be opened or read is simply not accepted.
        return false;
    }
}

} // namespace quorvel
