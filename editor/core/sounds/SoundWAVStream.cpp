// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundWAVStream.h"

#include "common/FileFault.h"
#include "editor/core/BodyAccess.h"
#include "formats/wav/SoundWav.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel {

// `size` bytes of the file at `offset`: `bytes`, or zeros that were never read (`hole`).
struct SoundWAVStream::Piece {
    // Counts from the start of the WAV file, not of the resource file.
    std::int64_t offset = 0;
    std::int64_t size = 0;
    std::span<const std::uint8_t> bytes;
    bool hole = false;
};

SoundWAVStream::SoundWAVStream(const BinaryFile& resFile, std::int64_t dataAreaStart,
                               const TSound& sound)
    : resFile_(&resFile), dataAreaStart_(dataAreaStart), sound_(&sound) {
    if (sound.Packed()) {
        throw std::logic_error("SoundWAVStream: " + PackedSoundText(sound));
    }
    // Every later size, loop and hole test rests on this one length, taken once.
    length_ = SoundBodySize(BodySource(resFile), dataAreaStart, sound);
}

std::int64_t SoundWAVStream::Size() const {
    return SoundWAVSize(length_);
}

// Header and samples gather in one buffer, which is handed to `take` whenever a further stretch
// follows. With 2,500,001 bytes of samples the pieces carry the header and 1,048,576 samples, then
// 1,048,576, then 402,849 and the pad byte.
template <typename Take> bool SoundWAVStream::ForEachPiece(Take&& take) const {
    const auto header = EightBitMonoWAVHeader(static_cast<std::uint32_t>(length_), sound_->Rate);
    std::vector<std::uint8_t> buffer;
    // Reserved once for the header and a whole piece; clearing the buffer keeps this memory for
    // the next piece.
    buffer.reserve(static_cast<std::size_t>(SoundWAVSize(std::min(length_, PieceSize))));
    buffer.assign(header.begin(), header.end());
    std::int64_t offset = 0; // of the buffer's first byte in the file
    const auto pass = [&](const Piece& piece) {
        // The piece already holds its own offset, so moving on before the call does not disturb
        // it.
        offset += piece.size;
        return take(piece);
    };
    const auto passBuffer = [&] {
        const auto size = static_cast<std::int64_t>(buffer.size());
        // An empty buffer, as after a hole, is not a piece and must not end the walk.
        const bool going = size == 0 || pass(Piece{offset, size, buffer});
        buffer.clear();
        return going;
    };
    for (std::int64_t at = 0; at < length_; at += PieceSize) {
        const std::int64_t size = std::min(PieceSize, length_ - at);
        if (HoleAt(at, size)) {
            // Only the header can be waiting here, when the first stretch is a hole; it has to go
            // out before the hole to keep the file's order.
            if (!passBuffer() || !pass(Piece{offset, size, {}, true})) {
                return false;
            }
            continue;
        }
        const std::size_t start = buffer.size();
        buffer.resize(start + static_cast<std::size_t>(size));
        ReadSoundBodyPiece(*resFile_, dataAreaStart_, *sound_, at,
                           std::span(buffer).subspan(start));
        // The last stretch stays in the buffer so that the pad byte below can join it.
        if (at + size < length_ && !passBuffer()) {
            return false;
        }
    }
    // An odd number of samples is padded to an even one. After a hole at the end the pad byte
    // forms a piece of its own.
    buffer.resize(buffer.size() + static_cast<std::size_t>(length_ % 2), 0);
    return passBuffer();
}

// `at` counts from the body's start, so the data area and the sound's offset are added to find its
// place in the resource file. Replacement data does not come from that place, so it is never asked
// for holes.
bool SoundWAVStream::HoleAt(std::int64_t at, std::int64_t size) const {
    // A body of one piece is read at once: asking for its holes would cost more than the read.
    return !sound_->ReplacementData && length_ > PieceSize &&
           resFile_->HoleAt(dataAreaStart_ + sound_->Header.Offset + at, size);
}

// Reading and writing alternate inside one walk, and both can throw FileFault. The `writing` flag
// tells the handler which file failed.
void SoundWAVStream::WriteTo(BinaryFile& out) const {
    bool holes = false;
    bool writing = false; // else reading the resource file
    try {
        ForEachPiece([&](const Piece& piece) {
            // If the seek or the write throws, the flag stays set and the fault is left as one of
            // `out`.
            writing = true;
            if (piece.hole) {
                // Seeking past the stretch writes nothing there, and the next write lands at its
                // proper offset.
                out.Seek(piece.offset + piece.size);
                holes = true;
            } else {
                out.Write(piece.bytes);
            }
            writing = false;
            return true;
        });
    } catch (FileFault& error) {
        if (!writing) {
            error.MarkInSourceFile();
        }
        // Rethrows the same object, caught by reference, so the mark travels with it.
        throw;
    }
    // A hole at the end is no hole until the file's length reaches past it.
    if (holes) {
        out.SetSize(Size());
    }
}

std::vector<std::uint8_t> SoundWAVStream::Image() const {
    std::vector<std::uint8_t> image;
    image.reserve(static_cast<std::size_t>(Size()));
    ForEachPiece([&](const Piece& piece) {
        if (piece.hole) {
            // A hole piece carries no bytes, so its zeros are made here.
            image.resize(image.size() + static_cast<std::size_t>(piece.size), 0);
        } else {
            image.insert(image.end(), piece.bytes.begin(), piece.bytes.end());
        }
        return true;
    });
    return image;
}

bool SoundWAVStream::SameAs(const BinaryFile& file) const {
    // Unequal sizes settle the answer without reading, and equal ones keep every read below within
    // `file`.
    if (file.Size() != Size()) {
        return false;
    }
    std::vector<std::uint8_t> theirs;
    return ForEachPiece([&](const Piece& piece) {
        // Two holes both read as zeros, so neither needs to be read.
        if (piece.hole && file.HoleAt(piece.offset, piece.size)) {
            return true;
        }
        theirs.resize(static_cast<std::size_t>(piece.size));
        file.ReadAt(piece.offset, theirs);
        // A hole piece has an empty span, which std::equal would run past; their bytes are tested
        // for zero instead.
        return piece.hole ? std::all_of(theirs.begin(), theirs.end(),
                                        [](std::uint8_t byte) { return byte == 0; })
                          : std::equal(theirs.begin(), theirs.end(), piece.bytes.begin());
    });
}

} // namespace quorvel
