#pragma once
// Pictures and sounds of our own for the bundled sample resource file, and the run-length coding
// of the compressed bitmap body: a byte below 0xE0 is one pixel; 0xE0 | n followed by an index is
// a run of n (0 to 31) pixels; every row ends with 0xE0. The body is the size word, one length
// byte per row, then the coded rows.

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel::tools {

inline constexpr std::uint8_t TransparentIndex = 255;
inline constexpr std::uint8_t SeeThroughIndex = 254;

// Rows top down, Width x Height indices.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// The compressed body of a picture; nothing when a coded row would exceed the 255 bytes its
// row-table byte can count.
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
