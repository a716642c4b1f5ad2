// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/hog/Hog.h"
#include "formats/msn/MissionContents.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace formats = quorvel::formats;

namespace {

// Every name the reader gives is one an archive entry can hold, on a line inside the input.
void CheckName(const std::string& name, std::size_t line, std::size_t size) {
    if (name.empty() || !formats::HogNameFits(name) || line == 0 || line > size ||
        name.find_first_of(std::string_view("\r\n\0 \t,\\/:", 10)) != std::string::npos) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const formats::MissionContents contents = formats::ReadMissionContents(std::span(data, size));
    for (const auto& level : contents.levels) {
        CheckName(level.name, level.line, size);
    }
    for (const auto& secret : contents.secretLevels) {
        CheckName(secret.name, secret.line, size);
    }
    // Only the key must be non-empty here; the keyword's value is not examined.
    for (const auto& keyword : contents.keywords) {
        if (keyword.key.empty() || keyword.line == 0 || keyword.line > size) {
            std::abort();
        }
    }
    for (const auto& skipped : contents.skipped) {
        if (skipped.line == 0 || skipped.line > size || skipped.text.empty()) {
            std::abort();
        }
    }
    return 0;
}
