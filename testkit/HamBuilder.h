// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds game data files of the later game for the tests, byte by byte in the layout of
// formats/ham/GameData.h: the tables the tools read from fields, every other record filler that
// tells its table apart, and for version 2 the sound area at the end, its offset at byte 8.

#include "testkit/AppendBytes.h"
#include "testkit/DsndBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::testing {

struct HamBuilder {
    std::int32_t version = 2;
    std::vector<std::uint16_t> textures; // bitmap index by texture number
    std::int32_t sounds = 3;             // entries of the sound number table
    std::vector<std::vector<std::uint16_t>> animationClips;
    std::vector<std::vector<std::uint16_t>> effectClips;
    std::vector<std::vector<std::uint16_t>> doorClips; // texture numbers
    std::int32_t robots = 1, joints = 2, weapons = 2, powerUps = 1;
    std::vector<std::int32_t> modelDataSizes = {5};
    std::vector<std::int32_t> claimedModelDataSizes;  // else modelDataSizes, in the headers
    std::vector<std::uint16_t> gauges, highResGauges; // the same count
    std::vector<std::uint16_t> objectBitmaps;
    std::vector<std::uint16_t> cockpits;
    std::int32_t reactors = 1;
    std::vector<std::uint8_t> further = {9, 9, 9}; // version 2: before the sound area
    std::vector<DsndSound> soundArea;              // version 2

    // Where the sound area starts in Bytes() (version 2).
    std::size_t SoundAreaOffset() const { return Tables().size(); }

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out = Tables();
        if (version != 2) {
            return out;
        }
        StoreU32(out, 8, static_cast<std::uint32_t>(out.size()));
        AppendSoundTable(out, soundArea);
        return out;
    }

    // The file up to the sound area (version 2; its offset left 0), or the whole version 3 file.
    std::vector<std::uint8_t> Tables() const {
        std::vector<std::uint8_t> out;
        AppendTag(out, "HAM!");
        AppendI32(out, version);
        if (version == 2) {
            AppendI32(out, 0);
        }
        Counted(out, textures.size());
        for (const std::uint16_t bitmap : textures) {
            AppendU16(out, bitmap);
        }
        Filler(out, 20 * textures.size(), 1);
        Counted(out, std::size_t(sounds));
        Filler(out, 2 * std::size_t(sounds), 2);
        Clips(out, animationClips, 82, true, 18);
        Clips(out, effectClips, 130, true, 18);
        Clips(out, doorClips, 126, false, 6);
        Table(out, robots, 480, 3);
        Table(out, joints, 8, 4);
        Table(out, weapons, version == 2 ? 118 : 125, 5);
        Table(out, powerUps, 16, 6);
        Counted(out, modelDataSizes.size());
        const auto& claimed =
            claimedModelDataSizes.empty() ? modelDataSizes : claimedModelDataSizes;
        for (const std::int32_t size : claimed) {
            std::vector<std::uint8_t> header(734, 7);
            StoreU32(header, 4, static_cast<std::uint32_t>(size));
            out.insert(out.end(), header.begin(), header.end());
        }
        for (const std::int32_t size : modelDataSizes) {
            Filler(out, std::size_t(size), 8);
        }
        Filler(out, 8 * modelDataSizes.size(), 9);
        Counted(out, gauges.size());
        for (const auto* table : {&gauges, &highResGauges}) {
            for (const std::uint16_t bitmap : *table) {
                AppendU16(out, bitmap);
            }
        }
        Counted(out, objectBitmaps.size());
        for (const std::uint16_t bitmap : objectBitmaps) {
            AppendU16(out, bitmap);
        }
        Filler(out, 2 * objectBitmaps.size(), 10);
        Filler(out, 132, 11);
        Counted(out, cockpits.size());
        for (const std::uint16_t bitmap : cockpits) {
            AppendU16(out, bitmap);
        }
        AppendI32(out, 0);
        Table(out, reactors, 200, 12);
        if (version == 2) {
            out.insert(out.end(), further.begin(), further.end());
        }
        return out;
    }

private:
    static void Counted(std::vector<std::uint8_t>& out, std::size_t count) {
        AppendI32(out, static_cast<std::int32_t>(count));
    }
    static void Filler(std::vector<std::uint8_t>& out, std::size_t size, std::uint8_t value) {
        out.insert(out.end(), size, value);
    }
    static void Table(std::vector<std::uint8_t>& out, std::int32_t count, std::size_t size,
                      std::uint8_t value) {
        Counted(out, std::size_t(count));
        Filler(out, std::size_t(count) * size, value);
    }
    // Each clip's frame count at byte 4 (int32 or int16), its frames from `framesAt`, the rest
    // filler.
    static void Clips(std::vector<std::uint8_t>& out,
                      const std::vector<std::vector<std::uint16_t>>& clips, std::size_t size,
                      bool wideCount, std::size_t framesAt) {
        Counted(out, clips.size());
        for (const auto& frames : clips) {
            std::vector<std::uint8_t> record(size, 0xAB);
            const auto count = static_cast<std::uint32_t>(frames.size());
            for (std::size_t i = 0; i < (wideCount ? 4u : 2u); ++i) {
                record[4 + i] = static_cast<std::uint8_t>(count >> (8 * i));
            }
            for (std::size_t i = 0; i < frames.size(); ++i) {
                record[framesAt + 2 * i] = static_cast<std::uint8_t>(frames[i]);
                record[framesAt + 2 * i + 1] = static_cast<std::uint8_t>(frames[i] >> 8);
            }
            out.insert(out.end(), record.begin(), record.end());
        }
    }
};

} // namespace quorvel::testing
