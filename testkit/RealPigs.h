// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resource files shaped like the ones players have, built in code: the free version's file with
// its packed sounds, and a version 1.4 file with 640-wide pictures and unusual headers.

#include "testkit/PigBuilder.h"

namespace quorvel::testing {

// The index of pixel (x, y) of the 640 x 480 picture in HighResolutionPig: bands and runs, with
// indices from 0xE0 up too (those can only be stored as runs).
inline std::uint8_t HighResPixel(int x, int y) {
    return static_cast<std::uint8_t>((x / 40 + y / 30) % 2 == 0 ? x / 3 + y : 0xF0 + y % 16);
}

// Version 1.0: two bitmaps, then sounds packed 4 bits a sample (DataLength = ceil(Length / 2),
// bodies back to back by DataLength, an odd Length among them) and one plain sound.
inline PigBuilder FreeVersionPig() {
    PigBuilder pig;
    pig.bitmaps.push_back(Bitmap("rbot010", 8, 4, PatternBody(32, 1)));
    pig.bitmaps.push_back(Bitmap("glow04", 16, 2, CompressedBody(40, 2), FlagCompressed));
    pig.sounds.push_back(PackedSound("laser01", 1001, 3));
    pig.sounds.push_back(PackedSound("explode", 2000, 4));
    pig.sounds.push_back(Sound("plain", PatternBody(50, 5)));
    return pig;
}

// Version 1.4: a plain 640 x 112 picture, a 640 x 480 picture in the wide row table (height byte
// 224), a 320-wide one, and headers with frame bytes and flags the editor gives no meaning to.
inline PigBuilder HighResolutionPig() {
    PigBuilder pig;
    pig.leading = PatternBody(10004, 6);
    pig.bitmaps.push_back(
        Bitmap("title", HighResWidthByte, 112, PatternBody(640 * 112, 7), 0, FrameWide));
    pig.bitmaps.push_back(Bitmap("credits", HighResWidthByte, 224,
                                 WideCompressedBody(640, 480, HighResPixel),
                                 FlagCompressed | FlagTransparent, FrameWide));
    pig.bitmaps.push_back(Bitmap("cockpit", WideWidthByte, 2, PatternBody(640, 8), 0, FrameWide));
    pig.bitmaps.push_back(Bitmap("odd", 3, 2, PatternBody(6, 9), 0xF4, 0xC7));
    pig.bitmaps.back().averageColor = 0x99;
    pig.bitmaps.push_back(Bitmap("wide0", 0, 1, PatternBody(320, 10), 0x30, FrameWide));
    pig.sounds.push_back(Sound("hum", PatternBody(70, 11)));
    return pig;
}

} // namespace quorvel::testing
