// SPDX-License-Identifier: GPL-3.0-or-later
// A sound file read from any bytes; one it takes is written and read back to the same sounds,
// and that file written again to the same bytes.

#include "formats/dsnd/SoundFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto sounds = quorvel::ReadSoundFile(std::span<const std::uint8_t>(data, size));
    if (!sounds) {
        return 0;
    }
    const auto written = quorvel::EncodeSoundFile(*sounds);
    const auto again = quorvel::ReadSoundFile(written);
    if (!again || again->size() != sounds->size() || quorvel::EncodeSoundFile(*again) != written) {
        std::abort();
    }
    for (std::size_t i = 0; i < sounds->size(); ++i) {
        if ((*again)[i].Body != (*sounds)[i].Body) {
            std::abort();
        }
    }
    return 0;
}
