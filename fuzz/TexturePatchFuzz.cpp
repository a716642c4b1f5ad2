// SPDX-License-Identifier: GPL-3.0-or-later
// A texture patch read from any bytes; one it takes is written and read back to the same entries,
// and that file written again to the same bytes.

#include "formats/pog/TexturePatch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto patch = quorvel::ReadTexturePatch(std::span<const std::uint8_t>(data, size));
    if (!patch) {
        return 0;
    }
    const auto written = quorvel::EncodeTexturePatch(*patch);
    const auto again = quorvel::ReadTexturePatch(written);
    if (!again || again->Entries.size() != patch->Entries.size() ||
        quorvel::EncodeTexturePatch(*again) != written) {
        std::abort();
    }
    for (std::size_t i = 0; i < patch->Entries.size(); ++i) {
        if (again->Entries[i].Body != patch->Entries[i].Body ||
            again->Entries[i].BitmapNumber != patch->Entries[i].BitmapNumber) {
            std::abort();
        }
    }
    return 0;
}
