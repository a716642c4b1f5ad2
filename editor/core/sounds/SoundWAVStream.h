// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound's WAV file made piece by piece from its body, so that a sound of any length (its header
// may claim up to 2 GB) takes a piece of memory, not its whole size: written to a file, or
// compared with one. The bytes are those of BuildSoundWAV. A stretch of a long body that is a hole
// of the resource file (a sparse file) is never read, and is left a hole in the file written.

#include "common/BinaryFile.h"
#include "editor/core/ResourceSet.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

class SoundWAVStream {
public:
    // Large enough that the system calls of a piece cost nothing beside its copying; a body of
    // one piece is read in one go.
    static constexpr std::int64_t PieceSize = std::int64_t{1} << 20;

    // Checks the body as SoundBody does (a DataError or IoError naming the entry) before anything
    // is read. The file and the sound must outlive the stream. A packed sound has no WAV file:
    // std::logic_error (callers refuse it first with PackedSoundText).
    SoundWAVStream(const BinaryFile& resFile, std::int64_t dataAreaStart, const TSound& sound);

    // The bytes of the WAV file.
    std::int64_t Size() const;

    // Writes the WAV file into `out`, a new file that is still empty. A failing read of the
    // resource file is marked InSourceFile: the write is about `out`.
    void WriteTo(BinaryFile& out) const;

    // The whole WAV file in memory, for a player that takes it whole.
    std::vector<std::uint8_t> Image() const;

    // Whether `file` holds exactly the WAV file. Errors of either file name that file.
    bool SameAs(const BinaryFile& file) const;

private:
    struct Piece;
    // Calls take(piece) for the pieces of the file in order while it returns true; the header
    // goes with the first piece of samples and the pad byte with the last, so that a short sound
    // is one piece. False when `take` stopped it.
    template <typename Take> bool ForEachPiece(Take&& take) const;
    bool HoleAt(std::int64_t at, std::int64_t size) const;

    const BinaryFile* resFile_;
    std::int64_t dataAreaStart_;
    const TSound* sound_;
    std::int64_t length_;
};

} // namespace quorvel
