// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generated inputs for the benchmarks and scripts/bench.sh: a photo-like 24-bit picture, a
// palette of smooth ramps, 8-bit textures with runs, and a resource file of thousands of entries.

#include "formats/bmp/ColorTable.h"
#include "formats/bmp/Dib.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::bench {

// Eight ramps of 32 shades, as a game palette is laid out.
ColorTable RampPalette();

// A 24-bit BMP file of width x height pixels: soft gradients with fine noise, as a photograph
// has, so that neighbouring pixels differ slightly.
std::vector<std::uint8_t> PhotoBmp(std::int32_t width, std::int32_t height, std::uint32_t seed);

// An 8-bit picture of runs of varying length between single pixels, as game textures have.
Dib TexturePicture(std::int32_t width, std::int32_t height, std::uint32_t seed);

// A version 1.0 resource file of `bitmaps` 64 x 64 bitmaps (every other one compressed) and
// `sounds` sounds of 18,000 samples: 16.6 MB for 4,000 and 400.
std::vector<std::uint8_t> ResourceFile(int bitmaps, int sounds);

// A version 1.0 resource file of `bitmaps` 320 x 200 bitmaps, every other one compressed (as
// ResourceFile's): 109 MB for 3,000.
std::vector<std::uint8_t> LargePictureFile(int bitmaps);

// `count` textures (TexturePicture) in the mix of sizes of the games' files: mostly 64 x 64,
// from 16 x 16 to 320 x 200.
std::vector<Dib> TextureMix(int count, std::uint32_t seed);

// A HOG archive of `members` members of `size` bytes each, named M00000.RDL on.
std::vector<std::uint8_t> HogArchive(int members, std::uint32_t size);

// The bytes of one small level file (its content is not read by any program).
std::vector<std::uint8_t> LevelFile(int number, std::uint32_t size);

// A mission file naming the level files L00000.RDL .. of `levels` levels.
std::string MissionFile(int levels);

} // namespace quorvel::bench
