// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/ham/SoundArea.h"

#include <stdexcept>

namespace quorvel {

// Splits a game data file at the tables' SoundAreaOffset: the reader hands everything from there
// to the end to ReadSoundTable, and the writer copies what comes before and appends a newly
// encoded table. Both apply the offset as it stands, so the tables must come from the same bytes.
Parsed<std::vector<StoredSound>> ReadGameDataSounds(std::span<const std::uint8_t> bytes,
                                                    const GameDataTables& tables) {
    if (!tables.SoundAreaOffset) {
        return InputFault{"The game data file has version " + std::to_string(tables.Version) +
                          ", which keeps no sounds: they are in the sound files"};
    }
    return ReadSoundTable(bytes.subspan(std::size_t(*tables.SoundAreaOffset)),
                          "The game data file's sound area");
}

std::vector<std::uint8_t> EncodeGameDataSounds(std::span<const std::uint8_t> bytes,
                                               const GameDataTables& tables,
                                               std::span<const StoredSound> sounds) {
    if (!tables.SoundAreaOffset || std::size_t(*tables.SoundAreaOffset) > bytes.size()) {
        throw std::invalid_argument("a game data file without a sound area inside it");
    }
    // Whatever followed the offset is dropped, so the result may be shorter or longer than the
    // input. An offset equal to the size keeps the whole file.
    const auto kept = bytes.first(std::size_t(*tables.SoundAreaOffset));
    std::vector<std::uint8_t> out(kept.begin(), kept.end());
    const std::vector<std::uint8_t> area = EncodeSoundTable(sounds);
    out.insert(out.end(), area.begin(), area.end());
    return out;
}

} // namespace quorvel
