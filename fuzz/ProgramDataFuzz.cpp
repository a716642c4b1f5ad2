// SPDX-License-Identifier: GPL-3.0-or-later
// Parses the input as a program data file; a file that parses must give tables whose look-ups
// stay inside them.
#include "common/DataError.h"
#include "common/IoError.h"
#include "editor/core/ProgramData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// A DataError or IoError is an accepted way to refuse the input; an exception of another type
// escapes and counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const quorvel::ProgramData tables = quorvel::ParseProgramData(std::span(data, size));
        for (const quorvel::DescriptionRecord& record : tables.BitmapDescs) {
            const std::string name = record.DescName();
            // The record's own name is looked up, so it has to be found. The cast turns a negative
            // result into a huge number, which lets one comparison catch both ends. Only the range
            // is tested, so with duplicate names the look-up may give another record.
            const auto found = static_cast<std::size_t>(tables.FindBitmapDesc(name));
            if (found >= tables.BitmapDescs.size() || name.size() > 9 ||
                record.DescText().size() > 36) {
                std::abort();
            }
        }
        for (const quorvel::DescriptionRecord& record : tables.SoundDescs) {
            if (static_cast<std::size_t>(tables.FindSoundDesc(record.DescName())) >=
                tables.SoundDescs.size()) {
                std::abort();
            }
        }
    } catch (const quorvel::IoError&) {
    } catch (const quorvel::DataError&) {
    }
    return 0;
}
