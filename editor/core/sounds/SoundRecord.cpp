// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundRecord.h"

#include "common/AtomicFile.h"
#include "editor/core/sounds/SoundWAVStream.h"

namespace quorvel {

// Takes a sound out as WAV through SoundWAVStream, as one image or piecewise into a file, and puts
// new samples into a record.
std::vector<std::uint8_t> BuildSoundWAV(const BinaryFile& resFile, std::int64_t dataAreaStart,
                                        const TSound& sound) {
    return SoundWAVStream(resFile, dataAreaStart, sound).Image();
}

void SaveSoundWAV(const std::string& path, const BinaryFile& resFile, std::int64_t dataAreaStart,
                  const TSound& sound) {
    const SoundWAVStream stream(resFile, dataAreaStart, sound);
    AtomicFile file(path);
    stream.WriteTo(file.File());
    // A failed write throws past this line, so the file at `path` is not replaced.
    file.Commit();
}

void ReplaceSound(TSound& sound, std::vector<std::uint8_t> samples) {
    // Taken before the move below, after which the size of `samples` can no longer be relied on.
    const auto length = static_cast<std::int32_t>(samples.size());
    sound.Header.Offset = 0;
    sound.Header.Length = length;
    sound.Header.DataLength = length;
    sound.ReplacementData = std::move(samples);
}

} // namespace quorvel
