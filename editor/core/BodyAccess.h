// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a record's body comes from: its ReplacementData when it holds one, else the loaded file at
// DataAreaStart + Offset. Every size is checked against what is there before anything is read, and
// a body in the file is read once: a plain one whole, a compressed one as its size word and then
// the rest. Reads take the position they need (BinaryFile::ReadAt), so readers sharing the set's
// open file never disturb each other.

#include "common/BinaryFile.h"
#include "editor/core/ResourceSet.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// Whether the size words of many compressed bodies are wanted one after the other.
enum class SizeWordReads {
    One,         // a body's own: its four bytes, then the rest of the body
    ReadingAhead // every body's (a save): blocks that hold the words of many neighbours
};

// The loaded file as the bodies' sizes are checked against it: its size taken once, and the size
// words at the start of compressed bodies. Bodies lie in directory order, so one block read ahead
// holds the words of many neighbours; a single body's read takes its word alone.
class BodySource {
public:
    explicit BodySource(const BinaryFile& file, SizeWordReads reads = SizeWordReads::One);

    const BinaryFile& File() const { return file_; }
    const std::string& Path() const { return file_.Path(); }
    std::int64_t Size() const { return size_; }

    // The four bytes at `position`, which lie inside the file as Size() saw it; a file cut short
    // since throws IoError.
    std::array<std::uint8_t, CompressedSizeWordSize> SizeWordAt(std::int64_t position);

private:
    const BinaryFile& file_;
    std::int64_t size_;
    SizeWordReads reads_;
    std::int64_t blockStart_ = 0;
    std::int64_t blockLength_ = 0; // the bytes of block_ that hold the file from blockStart_
    std::vector<std::uint8_t> block_;
};

// Width x Height for a plain body. For a compressed one the size word at the start of the body,
// which must not be below 4 + Height nor above what such a picture can take
// (MaxCompressedBodySize). Throws DataError unless the whole body is there, in the
// replacement or in the file (one in the file carries the file's path); a failing read of the
// file is an IoError. Either names the entry in front of its text ("Bitmap door01: Read beyond
// end of file").
std::int32_t TextureBodySize(BodySource& source, std::int64_t dataAreaStart,
                             const TTexture& texture);

// Header.Length for a replacement, else Header.StoredSize() (DataLength for a packed body),
// checked as TextureBodySize checks (a negative size is an error).
std::int32_t SoundBodySize(const BodySource& source, std::int64_t dataAreaStart,
                           const TSound& sound);

// The whole body, TextureBodySize bytes.
std::vector<std::uint8_t> TextureBody(const BinaryFile& file, std::int64_t dataAreaStart,
                                      const TTexture& texture);

// The body of TextureBody without a buffer of its own: a replacement's bytes where they lie, a
// body in the file read into `buffer`, which a reader of many bodies keeps from one to the next
// (it is resized, never cleared).
std::span<const std::uint8_t> TextureBodyIn(const BinaryFile& file, std::int64_t dataAreaStart,
                                            const TTexture& texture,
                                            std::vector<std::uint8_t>& buffer);

// SoundBodySize bytes: the stored body, packed or plain.
std::vector<std::uint8_t> SoundBody(const BinaryFile& file, std::int64_t dataAreaStart,
                                    const TSound& sound);

// into.size() bytes of that body from `at` bytes into it, for a reader that takes a long body in
// pieces; the body's size has been checked with SoundBodySize. Errors name the entry, as
// SoundBody's do.
void ReadSoundBodyPiece(const BinaryFile& file, std::int64_t dataAreaStart, const TSound& sound,
                        std::int64_t at, std::span<std::uint8_t> into);

} // namespace quorvel
