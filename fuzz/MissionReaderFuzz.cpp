#include "formats/msn/Mission.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace formats = quorvel::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::MissionLineReader reader(std::span(data, size));
    while (auto line = reader.Next()) {
        if (line->empty() || line->size() > formats::MissionLinePieceSize ||
            line->find_first_of("\r\n") != std::string_view::npos) {
            std::abort();
        }
        if (auto name = formats::MissionLevelName(*line); name && name->size() > line->size()) {
            std::abort();
        }
    }
    return 0;
}
