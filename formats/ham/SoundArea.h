// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sounds of a version 2 game data file: a sound table (SoundTable.h) at the offset its byte 8
// gives, with unsigned 8-bit mono samples at 11,025 per second. The tables before it are the
// game's: a rewrite of the sounds keeps every byte before the sound area and the offset itself.

#include "formats/dsnd/SoundTable.h"
#include "formats/ham/GameData.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

inline constexpr std::int32_t GameDataSoundRate = 11025;

// The sounds of the data file `bytes`, whose tables are `tables`. Refused: a version 3 file (it
// keeps its sounds in the sound files), and what ReadSoundTable refuses.
Parsed<std::vector<StoredSound>> ReadGameDataSounds(std::span<const std::uint8_t> bytes,
                                                    const GameDataTables& tables);

// The data file `bytes` with its sound area written anew from `sounds`: the bytes before the
// sound area exactly as they are, then EncodeSoundTable. Throws std::invalid_argument for a file
// without a sound area (version 3) or one shorter than its offset.
std::vector<std::uint8_t> EncodeGameDataSounds(std::span<const std::uint8_t> bytes,
                                               const GameDataTables& tables,
                                               std::span<const StoredSound> sounds);

} // namespace quorvel
