#include "formats/wav/WavCheck.h"

#include "common/ByteReader.h"
#include "formats/wav/SoundFileDecode.h"

namespace quorvel {

namespace {

constexpr std::size_t ShortestWave = 44;

bool Accept(std::span<const std::uint8_t> file, const WaveMessageHook& report) {
    ByteReader in(file);
    const bool riff = in.Tag("RIFF");
    in.Skip(4);
    const bool wave = in.Tag("WAVE");
    if (!riff || !wave || !in.Tag("fmt ")) {
        return IsReadableSoundFile(file);
    }
    in.Skip(4);
    if (in.U16() != 1 && !IsReadableSoundFile(file)) {
        if (report) {
            report(NotPCMWaveText);
        }
        return false;
    }
    return true;
}

} // namespace

bool IsPCMWave(std::span<const std::uint8_t> file, const WaveMessageHook& report) {
    if (file.size() < ShortestWave) {
        return false;
    }
    return Accept(file, report);
}

} // namespace quorvel
