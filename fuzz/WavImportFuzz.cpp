// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DataError.h"
#include "common/IoError.h"
#include "formats/wav/SoundImport.h"
#include "formats/wav/WavCheck.h"
#include "formats/wav/WavImport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// An AIFF file is taken as it is: its chunks are walked as a WAV file's are. Ogg files stay out:
// a broken Vorbis header leaks inside the Vorbis library, which is not ours to mend.
bool IsAiff(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "FORM");
}

// In a WAV file the three identifiers are set to pass the check, so that the fuzzer spends its
// time on the format, the chunks and the data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= 16 && !IsAiff(bytes)) {
        std::copy_n("RIFF", 4, bytes.begin());
        std::copy_n("WAVEfmt ", 8, bytes.begin() + 8);
    }
    const std::span<const std::uint8_t> file(bytes);
    try {
        if (!quorvel::IsPCMWave(file)) {
            return 0;
        }
        if (const auto samples = quorvel::ConvertSoundFile(file)) {
            if (samples->size() > std::size_t{quorvel::MaxImportedSamples}) {
                std::abort();
            }
        }
    } catch (const quorvel::IoError&) {
    } catch (const quorvel::DataError&) {
    }
    return 0;
}
