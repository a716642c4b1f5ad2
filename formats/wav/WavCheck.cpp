#include "formats/wav/WavCheck.h"

#include "common/BinaryFile.h"
#include "common/LittleEndian.h"

#include <vector>

namespace quorvel {

namespace {

constexpr std::size_t ShortestWave = 44;
// The identifiers, the format chunk size, the format block and the bits-per-sample field.
constexpr std::size_t CheckedBytes = 36;

bool Accept(std::span<const std::uint8_t> start, const WaveMessageHook& report) {
    if (!HasTag(start, 0, "RIFF") || !HasTag(start, 8, "WAVE") || !HasTag(start, 12, "fmt ")) {
        return false;
    }
    if (LoadU16(start, 20) != 1) {
        if (report) {
            report(NotPCMWaveText);
        }
        return false;
    }
    return true;
}

} // namespace

bool IsPCMWaveFile(const std::string& path, const WaveMessageHook& report) {
    std::vector<std::uint8_t> start;
    {
        BinaryFile file = BinaryFile::OpenRead(path);
        if (file.Size() < std::int64_t{ShortestWave}) {
            return false;
        }
        start = file.Read(CheckedBytes);
    }
    return Accept(start, report);
}

bool IsPCMWave(std::span<const std::uint8_t> file, const WaveMessageHook& report) {
    if (file.size() < ShortestWave) {
        return false;
    }
    return Accept(file, report);
}

} // namespace quorvel
