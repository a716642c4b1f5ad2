// SPDX-License-Identifier: GPL-3.0-or-later
// Parses the input as a WAV image for the sound output: whatever the chunks claim, the samples it
// finds must lie inside the input and hold whole frames.
#include "formats/wav/PlayableWave.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> image(data, size);
    if (const auto wave = quorvel::ParsePlayableWave(image)) {
        const std::size_t frame = std::size_t{wave->channels} * (wave->bitsPerSample / 8);
        if (wave->samples.data() < data ||
            wave->samples.data() + wave->samples.size() > data + size ||
            wave->samples.size() % frame != 0) {
            std::abort();
        }
        volatile std::int64_t duration = wave->DurationMicroseconds();
        (void)duration;
    }
    return 0;
}
