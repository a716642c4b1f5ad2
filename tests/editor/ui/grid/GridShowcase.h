// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A resource file for looking at the thumbnail grid: 64 x 64 textures in ramps of colour as a
// game's palette has them (bricks, rings, stripes, plates), a sprite of 16 frames turning on a
// transparent background, a see-through grille, a 320 x 200 cockpit that the cell scales down,
// small icons, and one body whose run passes its row's edge.

#include "editor/core/DescriptionIndex.h"
#include "editor/core/PaletteInUse.h"
#include "editor/core/ResourceSet.h"
#include "editor/core/images/TextureBrowser.h"
#include "formats/pig/TextureBody.h"
#include "testkit/ManagerFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <cmath>
#include <string>
#include <vector>

namespace quorvel::testing {

// Eight ramps of 32 shades (6-bit components): grey, brown, red, green, blue, yellow, cyan,
// purple.
inline Palette RampGamePalette() {
    static constexpr double Hues[8][3] = {{1, 1, 1},     {0.8, 0.5, 0.25}, {1, 0.2, 0.1},
                                          {0.3, 1, 0.3}, {0.3, 0.5, 1},    {1, 0.9, 0.2},
                                          {0.2, 1, 1},   {0.8, 0.3, 1}};
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        const double shade = (i % 32 + 1) / 32.0;
        for (int c = 0; c < 3; ++c) {
            palette[std::size_t(3 * i + c)] =
                static_cast<std::uint8_t>(std::lround(63 * shade * Hues[i / 32][c]));
        }
    }
    return palette;
}

// Shades 0 to 29 of the ramp: the last ramp ends in the see-through and transparent indices.
inline std::uint8_t Shade(int ramp, double value) {
    const int shade = std::clamp(static_cast<int>(value * 29), 0, 29);
    return static_cast<std::uint8_t>(ramp * 32 + shade);
}

// A 64 x 64 texture of pattern `kind` (0 bricks, 1 rings, 2 stripes, 3 plates) in `ramp`.
inline std::vector<std::uint8_t> PatternTexture(int kind, int ramp) {
    std::vector<std::uint8_t> body;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double v = 0;
            switch (kind % 4) {
            case 0: { // bricks with mortar
                const int row = y / 16;
                const int bx = (x + (row % 2) * 16) % 32;
                v = (y % 16 == 0 || bx == 0) ? 0.15 : 0.55 + 0.3 * ((x * 7 + y * 13) % 5) / 5.0;
                break;
            }
            case 1: // rings
                v = 0.5 + 0.45 * std::sin(std::hypot(x - 32, y - 32) / 3.0);
                break;
            case 2: // stripes
                v = 0.3 + 0.6 * ((x + y) / 8 % 2) + 0.1 * std::sin(x / 5.0);
                break;
            default: // plates with rivets
                v = ((x % 32 - 16) * (x % 32 - 16) + (y % 32 - 16) * (y % 32 - 16) < 6) ? 1.0
                    : (x % 32 == 0 || y % 32 == 0)                                      ? 0.1
                                                   : 0.6 - y % 32 / 80.0;
            }
            body.push_back(Shade(ramp, v));
        }
    }
    return body;
}

// Frame `frame` of 16 of a bar turning about the centre of a 32 x 32 sprite: transparent around.
inline std::vector<std::uint8_t> TurningBar(int frame) {
    const double angle = frame * 3.14159265 / 16;
    std::vector<std::uint8_t> body;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double dx = x - 15.5;
            const double dy = y - 15.5;
            const double along = dx * std::cos(angle) + dy * std::sin(angle);
            const double across = -dx * std::sin(angle) + dy * std::cos(angle);
            body.push_back(std::abs(across) < 3 && std::abs(along) < 14 ? Shade(5, 0.6 + along / 40)
                                                                        : TransparentIndex);
        }
    }
    return body;
}

struct GridShowcase {
    TempDir dir;
    std::string pig = dir.File("showcase.pig");
    ProgramData data = DescData({});
    DescriptionIndex descriptions{data};
    PaletteInUse palette = MakePaletteInUse(RampGamePalette(), {PaletteOrigin::Chosen, "", false});
    ResourceSet resources;
    std::optional<TextureBrowser> browser;

    explicit GridShowcase(int textures = 40) {
        PigBuilder builder;
        const char* names[] = {"brick", "ring", "stripe", "plate"};
        for (int i = 0; i < textures; ++i) {
            builder.bitmaps.push_back(Bitmap(names[i % 4] + std::to_string(10 + i), 64, 64,
                                             PatternTexture(i % 4, (i / 4) % 8)));
        }
        for (int f = 0; f < 16; ++f) {
            builder.bitmaps.push_back(Bitmap("turn", 32, 32, TurningBar(f), FlagTransparent,
                                             static_cast<std::uint8_t>(FrameFirst + f)));
        }
        std::vector<std::uint8_t> grille;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                grille.push_back(x % 16 < 4 || y % 16 < 4 ? Shade(0, 0.5 + (x + y) / 256.0)
                                                          : SeeThroughIndex);
            }
        }
        builder.bitmaps.push_back(Bitmap("grille", 64, 64, grille, FlagSeeThrough));
        std::vector<std::uint8_t> cockpit;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const bool window = y < 120 && std::abs(x - 160) < 140 - y / 3;
                cockpit.push_back(window ? TransparentIndex : Shade(4, 0.2 + y / 400.0));
            }
        }
        builder.bitmaps.push_back(
            Bitmap("cockpit", WideWidthByte, 200, cockpit, FlagTransparent, FrameWide));
        for (int i = 0; i < 6; ++i) {
            std::vector<std::uint8_t> icon;
            for (int p = 0; p < 256; ++p) {
                icon.push_back(Shade(2 + i % 6, (p % 16 + p / 16) / 30.0));
            }
            builder.bitmaps.push_back(Bitmap("icon" + std::to_string(i), 16, 16, icon));
        }
        builder.bitmaps.push_back(
            Bitmap("broken", 2, 1, {9, 0, 0, 0, 4, 0xE5, 0x07, 0x07, 0xE0}, FlagCompressed));
        WriteFile(pig, builder.Build());
        if (!LoadPIG(resources, pig)) {
            throw std::runtime_error("the showcase is no resource file");
        }
        browser.emplace(resources.TextureList, descriptions);
        browser->ShowCategory(TextureCategoryAll);
    }
};

} // namespace quorvel::testing
