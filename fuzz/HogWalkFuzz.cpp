#include "formats/hog/Hog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace formats = quorvel::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto walk = formats::WalkHog(std::span(data, size));
    std::size_t previousEnd = 3;
    for (const auto& member : walk.members) {
        // Members lie back to back inside the input.
        if (member.headerOffset != previousEnd || member.dataOffset + member.size > size ||
            member.name.size() > formats::HogNameFieldSize) {
            std::abort();
        }
        previousEnd = member.dataOffset + member.size;
    }
    return 0;
}
