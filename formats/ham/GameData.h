// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The later game's data file ("HAM!"): the tables that say what each bitmap of its resource file
// is for, walked from its bytes, and where version 2 keeps its sounds.
//
// Little-endian: the signature "HAM!", int32 version (2 or 3); version 2 then has the int32 offset
// of its sound area. Then the tables, each behind an int32 count, in this order:
//
//   textures          count x uint16 bitmap index, then count x 20-byte texture record
//   sounds            count x 1-byte sound number, then count x 1-byte alternate sound
//   animation clips   count x 82 bytes
//   effect clips      count x 130 bytes
//   door clips        count x 126 bytes
//   robots            count x 480 bytes
//   joints            count x 8 bytes
//   weapons           count x 118 bytes (version 2), 125 bytes (version 3)
//   power-ups         count x 16 bytes
//   polygon models    count x 734-byte header, then each model's data (int32 size at byte 4 of
//                     its header), then two tables of count x int32
//   gauges            count x uint16 low resolution, then count x uint16 high resolution
//   object bitmaps    count x uint16 bitmap index, then count x uint16 pointer
//   the player ship   132 bytes, no count
//   cockpits          count x uint16 bitmap index
//   one int32, no count
//   reactors          count x 200 bytes
//
// Version 2 holds further data behind them, up to its sound area; version 3 holds more the tools
// do not need. A bitmap index is the directory position + 1 of a bitmap in the resource file, 0
// for none.

#include "formats/InputFault.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel {

using BitmapIndices = std::vector<std::uint16_t>;

struct GameDataTables {
    std::int32_t Version = 0;
    // Version 2: where the sound area begins (SoundArea.h reads it). Version 3 has none.
    std::optional<std::int32_t> SoundAreaOffset;
    BitmapIndices Textures; // by texture number
    // Each clip's frames, as many as its frame count says.
    std::vector<BitmapIndices> AnimationClips;
    std::vector<BitmapIndices> EffectClips;
    // A door clip's frames are texture numbers (positions in Textures), not bitmap indices.
    std::vector<std::vector<std::uint16_t>> DoorClipTextures;
    BitmapIndices Gauges;
    BitmapIndices HighResGauges;
    BitmapIndices ObjectBitmaps;
    BitmapIndices Cockpits;
    // Where the walk ended: behind the reactors.
    std::size_t TablesEnd = 0;
};

// The tables of a data file held in `bytes`. Refused, with the table named: another signature or
// version, a count that is negative or whose records the bytes left do not hold, a clip with more
// frames than its record holds, a polygon model whose data runs past the end, and in version 2 a
// sound area offset outside the file or tables that run past it.
Parsed<GameDataTables> ReadGameDataTables(std::span<const std::uint8_t> bytes);

} // namespace quorvel
