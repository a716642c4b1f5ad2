// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/BodyAccess.h"

#include "common/DataError.h"
#include "common/IoError.h"
#include "formats/pig/PigBodySize.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorvel {

namespace {

[[noreturn]] void ThrowBadCompressedSize(const TTexture& texture) {
    throw DataError(EntryTitle(texture) + " has an invalid compressed size");
}

// Runs a read of an entry's body from the file; a failure names the entry in front of its text
// ("Bitmap door01: Read beyond end of file"). The title is made only then: a save checks every
// body, and making thousands of titles that no error needs cost more than the checks.
template <typename Record, typename Read> auto ReadOfEntry(const Record& record, Read&& read) {
    try {
        return read();
    } catch (const IoError& error) {
        throw IoError(EntryTitle(record) + ": " + error.what(), error.Path(), error.SystemError());
    } catch (const DataError& error) {
        throw DataError(EntryTitle(record) + ": " + error.what(), error.Path());
    }
}

// The body lies inside the file: its start is not before the file and its end not behind it. A
// header that points outside is a fault of the file's data, not of the reading.
void CheckInsideFile(const BodySource& source, std::int64_t position, std::int64_t size) {
    if (position < 0 || size < 0 || position > source.Size() - size) {
        throw DataError(ReadBeyondEndText, source.Path());
    }
}

// Large enough to hold the size words of dozens of small bodies in one read, small enough that
// reading it ahead of a large body costs little.
constexpr std::int64_t SizeWordBlock = 64 * 1024;

std::vector<std::uint8_t> LeadingBytes(const std::vector<std::uint8_t>& data, std::int32_t size) {
    return std::vector<std::uint8_t>(data.begin(), data.begin() + size);
}

// A compressed body in the file: its size word and the size it gives, checked, the word and then
// the whole body inside the file.
struct FileSizeWord {
    std::array<std::uint8_t, CompressedSizeWordSize> bytes{};
    std::int32_t size = 0;
};

FileSizeWord ReadSizeWord(BodySource& source, std::int64_t position, const TTexture& texture) {
    FileSizeWord word;
    word.bytes = ReadOfEntry(texture, [&] {
        CheckInsideFile(source, position, CompressedSizeWordSize);
        return source.SizeWordAt(position);
    });
    const std::optional<std::int32_t> size =
        CompressedBodySize(word.bytes, texture.Width, texture.Height);
    if (!size) {
        ThrowBadCompressedSize(texture);
    }
    word.size = *size;
    ReadOfEntry(texture, [&] { CheckInsideFile(source, position, word.size); });
    return word;
}

} // namespace

BodySource::BodySource(const BinaryFile& file, SizeWordReads reads)
    : file_(file), size_(file.Size()), reads_(reads) {}

std::array<std::uint8_t, CompressedSizeWordSize> BodySource::SizeWordAt(std::int64_t position) {
    std::array<std::uint8_t, CompressedSizeWordSize> word{};
    if (reads_ == SizeWordReads::One) {
        file_.ReadAt(position, word);
        return word;
    }
    const auto wordSize = static_cast<std::int64_t>(CompressedSizeWordSize);
    if (position < blockStart_ || position + wordSize > blockStart_ + blockLength_) {
        blockLength_ = 0; // a read that fails leaves no block behind
        const auto length =
            static_cast<std::size_t>(std::max(wordSize, std::min(SizeWordBlock, size_ - position)));
        // One buffer for every block, filled by the read alone.
        if (block_.size() < length) {
            block_.resize(length);
        }
        blockStart_ = position;
        file_.ReadAt(position, std::span(block_).first(length));
        blockLength_ = static_cast<std::int64_t>(length);
    }
    std::copy_n(block_.begin() + (position - blockStart_), word.size(), word.begin());
    return word;
}

std::int32_t TextureBodySize(BodySource& source, std::int64_t dataAreaStart,
                             const TTexture& texture) {
    const std::int64_t position = dataAreaStart + texture.Header.Offset;
    if (!texture.Compressed()) {
        const std::int32_t size = PlainBodySize(texture.Width, texture.Height);
        if (!texture.ReplacementData) {
            ReadOfEntry(texture, [&] { CheckInsideFile(source, position, size); });
        } else if (texture.ReplacementData->size() < std::size_t(size)) {
            throw DataError(EntryTitle(texture) + " has a short replacement");
        }
        return size;
    }
    if (!texture.ReplacementData) {
        return ReadSizeWord(source, position, texture).size;
    }
    const auto& data = *texture.ReplacementData;
    const std::optional<std::int32_t> size =
        CompressedBodySize(data, texture.Width, texture.Height);
    if (!size || std::size_t(*size) > data.size()) {
        ThrowBadCompressedSize(texture);
    }
    return *size;
}

std::span<const std::uint8_t> TextureBodyIn(const BinaryFile& file, std::int64_t dataAreaStart,
                                            const TTexture& texture,
                                            std::vector<std::uint8_t>& buffer) {
    BodySource source(file);
    if (texture.ReplacementData) {
        return std::span(*texture.ReplacementData)
            .first(static_cast<std::size_t>(TextureBodySize(source, dataAreaStart, texture)));
    }
    const std::int64_t position = dataAreaStart + texture.Header.Offset;
    if (!texture.Compressed()) {
        const auto size = static_cast<std::size_t>(TextureBodySize(source, dataAreaStart, texture));
        buffer.resize(size);
        ReadOfEntry(texture, [&] { file.ReadAt(position, std::span(buffer).first(size)); });
        return std::span(buffer).first(size);
    }
    // The load kept the size the body's word gives: the whole body is then one read, and its
    // word is checked against that size again, since the file may have changed since.
    if (texture.DataSize >= static_cast<std::int32_t>(CompressedSizeWordSize)) {
        const auto size = static_cast<std::size_t>(texture.DataSize);
        buffer.resize(size);
        ReadOfEntry(texture, [&] {
            CheckInsideFile(source, position, texture.DataSize);
            file.ReadAt(position, std::span(buffer).first(size));
        });
        if (CompressedBodySize(std::span(buffer).first(CompressedSizeWordSize), texture.Width,
                               texture.Height) == texture.DataSize) {
            return std::span(buffer).first(size);
        }
    }
    // The size word is read once, and the rest of the body behind it.
    const FileSizeWord word = ReadSizeWord(source, position, texture);
    const auto size = static_cast<std::size_t>(word.size);
    buffer.resize(size);
    std::copy(word.bytes.begin(), word.bytes.end(), buffer.begin());
    ReadOfEntry(texture, [&] {
        file.ReadAt(
            position + std::int64_t{CompressedSizeWordSize},
            std::span(buffer).subspan(CompressedSizeWordSize, size - CompressedSizeWordSize));
    });
    return std::span(buffer).first(size);
}

std::vector<std::uint8_t> TextureBody(const BinaryFile& file, std::int64_t dataAreaStart,
                                      const TTexture& texture) {
    std::vector<std::uint8_t> body;
    const std::span<const std::uint8_t> read = TextureBodyIn(file, dataAreaStart, texture, body);
    if (texture.ReplacementData) {
        return std::vector<std::uint8_t>(read.begin(), read.end());
    }
    return body;
}

std::int32_t SoundBodySize(const BodySource& source, std::int64_t dataAreaStart,
                           const TSound& sound) {
    // A replacement is plain; a packed body in the file takes DataLength bytes.
    const std::int32_t size =
        sound.ReplacementData ? sound.Header.Length : sound.Header.StoredSize();
    if (size < 0 || (sound.ReplacementData && sound.ReplacementData->size() < std::size_t(size))) {
        throw DataError(EntryTitle(sound) + " has an invalid length");
    }
    if (!sound.ReplacementData) {
        ReadOfEntry(sound,
                    [&] { CheckInsideFile(source, dataAreaStart + sound.Header.Offset, size); });
    }
    return size;
}

std::vector<std::uint8_t> SoundBody(const BinaryFile& file, std::int64_t dataAreaStart,
                                    const TSound& sound) {
    const std::int32_t size = SoundBodySize(BodySource(file), dataAreaStart, sound);
    if (sound.ReplacementData) {
        return LeadingBytes(*sound.ReplacementData, size);
    }
    return ReadOfEntry(sound, [&] {
        return file.ReadAt(dataAreaStart + sound.Header.Offset, static_cast<std::size_t>(size));
    });
}

void ReadSoundBodyPiece(const BinaryFile& file, std::int64_t dataAreaStart, const TSound& sound,
                        std::int64_t at, std::span<std::uint8_t> into) {
    if (sound.ReplacementData) {
        const auto from = sound.ReplacementData->begin() + at;
        std::copy(from, from + static_cast<std::ptrdiff_t>(into.size()), into.begin());
        return;
    }
    ReadOfEntry(sound, [&] { file.ReadAt(dataAreaStart + sound.Header.Offset + at, into); });
}

} // namespace quorvel
