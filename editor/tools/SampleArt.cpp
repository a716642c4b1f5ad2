// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/SampleArt.h"

#include "formats/bmp/Dib.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::tools {

namespace {

constexpr int SampleRate = 11025;

// An index of the 6 x 6 x 6 cube of the bundled palette; components 0 to 5.
std::uint8_t Cube(int red, int green, int blue) {
    // Components out of range are moved to the nearest end, so the result stays within the cube's
    // 0 to 215. Cube(5, 2, 0) is 180 + 12 + 0 = 192.
    const auto clamp = [](int v) { return std::clamp(v, 0, 5); };
    return static_cast<std::uint8_t>(clamp(red) * 36 + clamp(green) * 6 + clamp(blue));
}

// A colour of brightness 0 to 5 in one of six hues.
std::uint8_t Tinted(int hue, int brightness) {
    static constexpr int weights[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                          {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    // The double remainder also brings negative hues into 0 to 5: -1 becomes 5.
    const int* w = weights[((hue % 6) + 6) % 6];
    // The weaker components get a third of the brightness, so hue 0 at brightness 4 is Cube(4, 1,
    // 1), index 151.
    const int low = brightness / 3;
    return Cube(w[0] ? brightness : low, w[1] ? brightness : low, w[2] ? brightness : low);
}

} // namespace

// Copies the picture into an 8-bit DIB and runs the texture encoder on it. The result is empty
// when the encoder did not compress the body, so callers must be ready to do without one.
std::optional<std::vector<std::uint8_t>> CompressedBody(const Picture& picture) {
    Dib dib;
    // Must come before the pixels are allocated, because SizeImage is taken from the filled
    // header.
    FillDIBHeader(dib.Header, picture.Width, picture.Height, 8);
    dib.Pixels.assign(dib.Header.SizeImage, 0);
    const auto width = static_cast<std::size_t>(picture.Width);
    for (int y = 0; y < picture.Height; ++y) {
        // Rows are copied one at a time because their place in the DIB comes from DIBPixelOffset
        // and need not match the picture's tightly packed, top-down layout.
        std::copy_n(
            picture.Pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t(y) * width), width,
            dib.Pixels.begin() + static_cast<std::ptrdiff_t>(DIBPixelOffset(dib.Header, 0, y)));
    }
    EncodedTexture encoded = EncodeTextureBody(dib);
    if (!encoded.Compressed) {
        return std::nullopt;
    }
    return std::move(encoded.Body);
}

Picture MakePattern(Pattern pattern, int size, int hue) {
    Picture picture{size, size, std::vector<std::uint8_t>(std::size_t(size * size))};
    // For an even size the centre falls between two pixels, 31.5 for 64, which keeps the rings
    // symmetrical.
    const double middle = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int brightness = 0;
            switch (pattern) {
            case Pattern::Checker:
                brightness = ((x / 8 + y / 8) % 2) ? 4 : 1;
                break;
            case Pattern::Bricks: {
                const int row = y / 8;
                // Courses are 8 rows high with upright joints every 16 pixels, moved by 8 in odd
                // courses: at y = 9 the joints are at x = 8 and 24.
                const bool mortar = y % 8 == 0 || (x + (row % 2) * 8) % 16 == 0;
                brightness = mortar ? 1 : 3 + (x / 16 + row) % 2;
                break;
            }
            case Pattern::Rings:
                // Rings are 4 pixels wide and run through brightness 1 to 5: a distance of 10
                // gives 2 + 1 = 3, and at 20 the cycle starts again at 1.
                brightness = static_cast<int>(std::hypot(x - middle, y - middle) / 4) % 5 + 1;
                break;
            case Pattern::Panel: {
                // Distance to the nearest border. The outer two pixels form a bevel, dark where x
                // < y and bright elsewhere, and a rivet takes precedence over both bevel and face.
                const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
                const bool rivet = (x % 16 == 4 || x % 16 == 11) && (y % 16 == 4 || y % 16 == 11);
                brightness = rivet ? 5 : edge < 2 ? (x < y ? 1 : 4) : 3;
                break;
            }
            case Pattern::Gradient:
                brightness = ((x + y) / 6) % 6;
                break;
            }
            picture.Pixels[std::size_t(y * size + x)] = Tinted(hue, brightness);
        }
    }
    return picture;
}

// Draws a shaded disc with a bright spot that moves 60 degrees around the centre with each frame,
// so six frames make a full turn and frame 6 looks like frame 0.
Picture MakeSprite(int size, int frame, int hue) {
    Picture picture{size, size, std::vector<std::uint8_t>(std::size_t(size * size))};
    const double middle = (size - 1) / 2.0;
    const double angle = frame * std::numbers::pi / 3;
    const double spotX = middle + std::cos(angle) * size / 5;
    const double spotY = middle + std::sin(angle) * size / 5;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x - middle, y - middle);
            std::uint8_t pixel = TransparentIndex;
            if (r <= size * 0.45) {
                const double spot = std::hypot(x - spotX, y - spotY);
                // Brightness drops by one for every 3 pixels from the spot: a distance of 7 gives
                // 5 - 2 = 3. From 12 pixels on the clamp holds it at 1, so the disc does not fade
                // to black.
                pixel = Tinted(hue, std::clamp(5 - static_cast<int>(spot / 3), 1, 5));
            }
            picture.Pixels[std::size_t(y * size + x)] = pixel;
        }
    }
    return picture;
}

Picture MakeSeeThroughSprite(int size, int hue) {
    Picture picture = MakeSprite(size, 0, hue);
    const double middle = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x - middle, y - middle);
            // The ring lies inside the disc of MakeSprite, whose radius is 0.45 of the size, so a
            // solid rim remains around it. For size 64 it covers distances from 19.2 to 24.3, and
            // the disc ends at 28.8.
            if (r > size * 0.3 && r <= size * 0.38) {
                picture.Pixels[std::size_t(y * size + x)] = SeeThroughIndex;
            }
        }
    }
    return picture;
}

Picture MakeCockpit() {
    constexpr int width = 320;
    constexpr int height = 200;
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width * height))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t pixel = Tinted(4, 2 + (y / 25) % 2);
            // The window widens downwards: in row 0 it spans x = 53 to 266, in row 129 x = 21 to
            // 298.
            const bool window = y < 130 && x > 20 + (130 - y) / 4 && x < 299 - (130 - y) / 4;
            if (window) {
                pixel = SeeThroughIndex;
            } else if (y >= 145 && y < 185) {
                // Two round gauges and a bar meter between them.
                const double left = std::hypot(x - 60, y - 165);
                const double right = std::hypot(x - 260, y - 165);
                // The gauges are 200 pixels apart, so the smaller distance belongs to the gauge
                // the pixel is in. Brightness rises outwards in steps of 6 pixels, from 2 at the
                // centre to 4 at the rim.
                if (left < 18 || right < 18) {
                    pixel =
                        Tinted(left < 18 ? 1 : 0, 2 + static_cast<int>(std::min(left, right)) / 6);
                } else if (x >= 110 && x < 210 && y >= 158 && y < 172) {
                    // The bar is 100 pixels wide and its first 65 are bright, like a meter at 65
                    // percent.
                    pixel = x < 175 ? Tinted(3, 5) : Tinted(3, 1);
                }
            }
            picture.Pixels[std::size_t(y * width + x)] = pixel;
        }
    }
    return picture;
}

std::vector<std::uint8_t> MakeSound(Tone tone, double seconds) {
    // The fraction is cut off, so half a second gives 5512 samples. A zero or negative length
    // gives an empty sound, and the loop that divides by count is not entered.
    const int count = static_cast<int>(seconds * SampleRate);
    std::vector<std::uint8_t> samples(std::size_t(std::max(count, 0)));
    // The fixed seed makes the noise the same on every run.
    std::uint32_t noise = 12345;
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        const double progress = double(i) / count;
        double frequency = 440;
        double value = 0;
        switch (tone) {
        case Tone::FallingSweep:
            frequency = 1500 - 1200 * progress;
            break;
        case Tone::Warble:
            frequency = 220 + 80 * std::sin(2 * std::numbers::pi * 12 * t);
            break;
        case Tone::TwoTone:
            frequency = progress < 0.5 ? 660 : 440;
            break;
        case Tone::Rumble:
            frequency = 60 + 50 * progress;
            break;
        case Tone::Beep:
            frequency = 880;
            break;
        case Tone::Noise:
            break;
        }
        // The phase is summed step by step instead of being computed from t, so a change of
        // frequency bends the wave without a jump.
        phase += 2 * std::numbers::pi * frequency / SampleRate;
        if (tone == Tone::Noise) {
            // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on.
            // Bits 16 to 23 give 0 to 255, scaled below to -1 to 1.
            noise = noise * 1103515245u + 12345u;
            value = double((noise >> 16) & 0xFF) / 127.5 - 1;
        } else if (tone == Tone::Warble || tone == Tone::Rumble) {
            value = std::sin(phase) > 0 ? 0.8 : -0.8; // square: a harsher sound
        } else {
            value = std::sin(phase);
        }
        // Short fades at both ends avoid clicks; the blast dies away.
        const double fade = std::min({1.0, progress * 40, (1 - progress) * 40});
        // The noise decays to about 2 percent by its end; the other tones keep their level between
        // the fades, each of which takes one fortieth of the length.
        const double envelope = tone == Tone::Noise ? std::exp(-4 * progress) : 1.0;
        // Silence is 128 in unsigned 8-bit samples. As value stays within -1 to 1 and both factors
        // are at most 1, results lie between 28 and 228 and fit the byte.
        samples[std::size_t(i)] =
            static_cast<std::uint8_t>(std::lround(128 + 100 * value * fade * envelope));
    }
    return samples;
}

} // namespace quorvel::tools
