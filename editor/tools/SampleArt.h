// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures and sounds of our own for the bundled sample resource file, and their compressed
// bitmap bodies.

#include "formats/pig/TextureBody.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel::tools {

// Rows top down, Width x Height indices.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// The compressed body of a picture, coded by the resource file's encoder; nothing when that keeps
// the plain body (a coded row would pass the 255 bytes its row-table byte can count, or the
// compressed body would be no smaller).
std::optional<std::vector<std::uint8_t>> CompressedBody(const Picture& picture);

enum class Pattern {
    Checker,  // two-colour checker board
    Bricks,   // rows of offset bricks
    Rings,    // concentric rings
    Panel,    // bevelled panel with rivets
    Gradient, // diagonal colour bands
};

// A square picture of the pattern, tinted by `hue` (0 to 5).
Picture MakePattern(Pattern pattern, int size, int hue);

// A sprite on a transparent background (index 255): a disc whose bright spot moves with `frame`.
Picture MakeSprite(int size, int frame, int hue);

// The sprite with a see-through ring (index 254) round it.
Picture MakeSeeThroughSprite(int size, int hue);

// A 320 x 200 cockpit frame: a panel round a see-through window, with gauges.
Picture MakeCockpit();

enum class Tone {
    FallingSweep, // a shot
    Warble,       // a machine's noise
    TwoTone,      // a spoken count, as two tones
    Noise,        // a blast dying away
    Rumble,       // a door moving
    Beep,
};

// 8-bit unsigned mono samples at 11,025 Hz, silence 0x80.
std::vector<std::uint8_t> MakeSound(Tone tone, double seconds);

} // namespace quorvel::tools
