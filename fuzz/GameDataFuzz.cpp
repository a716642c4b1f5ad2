// SPDX-License-Identifier: GPL-3.0-or-later
// The game data file's tables walked from any bytes; a version 2 file's sounds, when taken, are
// written into it anew and read back to the same sounds and the same tables.

#include "formats/ham/GameData.h"
#include "formats/ham/SoundArea.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto tables = quorvel::ReadGameDataTables(input);
    if (!tables) {
        return 0;
    }
    if (tables->TablesEnd > size) {
        std::abort();
    }
    const auto sounds = quorvel::ReadGameDataSounds(input, *tables);
    if (!sounds) {
        return 0;
    }
    const auto written = quorvel::EncodeGameDataSounds(input, *tables, *sounds);
    const auto again = quorvel::ReadGameDataTables(written);
    if (!again || again->TablesEnd != tables->TablesEnd) {
        std::abort();
    }
    const auto soundsAgain = quorvel::ReadGameDataSounds(written, *again);
    if (!soundsAgain || soundsAgain->size() != sounds->size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < sounds->size(); ++i) {
        if ((*soundsAgain)[i].Body != (*sounds)[i].Body) {
            std::abort();
        }
    }
    return 0;
}
