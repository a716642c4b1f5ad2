// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundRecord.h"

#include "common/AtomicFile.h"
#include "editor/core/BodyAccess.h"
#include "formats/wav/SoundWav.h"

#include <stdexcept>

namespace quorvel {

std::vector<std::uint8_t> BuildSoundWAV(const BinaryFile& resFile, std::int64_t dataAreaStart,
                                        const TSound& sound) {
    if (sound.Packed()) {
        throw std::logic_error("BuildSoundWAV: " + PackedSoundText(sound));
    }
    const std::vector<std::uint8_t> samples = SoundBody(resFile, dataAreaStart, sound);
    return BuildSoundWAV(std::span(samples));
}

void SaveSoundWAV(const std::string& path, std::span<const std::uint8_t> image) {
    AtomicFile file(path);
    file.File().Write(image);
    file.Commit();
}

void ReplaceSound(TSound& sound, std::vector<std::uint8_t> samples) {
    const auto length = static_cast<std::int32_t>(samples.size());
    sound.Header.Offset = 0;
    sound.Header.Length = length;
    sound.Header.DataLength = length;
    sound.ReplacementData = std::move(samples);
}

} // namespace quorvel
