// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A builder for WAV files as the import reads them.

#include "testkit/AppendBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testing {

// A RIFF chunk: its four-character identifier and its bytes.
struct Chunk {
    std::string id;
    std::vector<std::uint8_t> body;
};

inline void AppendChunks(std::vector<std::uint8_t>& out, const std::vector<Chunk>& chunks) {
    for (const Chunk& chunk : chunks) {
        out.insert(out.end(), chunk.id.begin(), chunk.id.end());
        AppendU32(out, static_cast<std::uint32_t>(chunk.body.size()));
        out.insert(out.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2 == 1) {
            out.push_back(0);
        }
    }
}

struct WavFile {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::int32_t rate = 11025;
    std::uint16_t blockAlign = 1;
    std::uint16_t bits = 8;
    std::vector<std::uint8_t> extraFormat{};      // behind the 16 format bytes (F = 16 + size)
    std::optional<std::string> chunkBeforeData{}; // identifier of one chunk before "data"
    std::vector<std::uint8_t> chunkBody{};        // its bytes
    std::vector<Chunk> moreChunks{};              // further chunks before "data", padded to even
    std::optional<std::int32_t> dataSize{};       // the data size field, else data.size()
    std::vector<std::uint8_t> data{};
    std::vector<Chunk> chunksAfterData{};

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        AppendTag(out, "RIFF");
        AppendU32(out, 0);
        AppendTag(out, "WAVE");
        AppendTag(out, "fmt ");
        AppendU32(out, static_cast<std::uint32_t>(16 + extraFormat.size()));
        AppendU16(out, formatTag);
        AppendU16(out, channels);
        AppendI32(out, rate);
        AppendI32(out, rate * blockAlign);
        AppendU16(out, blockAlign);
        AppendU16(out, bits);
        out.insert(out.end(), extraFormat.begin(), extraFormat.end());
        if (chunkBeforeData) {
            out.insert(out.end(), chunkBeforeData->begin(), chunkBeforeData->end());
            AppendU32(out, static_cast<std::uint32_t>(chunkBody.size()));
            out.insert(out.end(), chunkBody.begin(), chunkBody.end());
        }
        AppendChunks(out, moreChunks);
        AppendTag(out, "data");
        AppendI32(out, dataSize.value_or(static_cast<std::int32_t>(data.size())));
        out.insert(out.end(), data.begin(), data.end());
        if (!chunksAfterData.empty() && data.size() % 2 == 1) {
            out.push_back(0);
        }
        AppendChunks(out, chunksAfterData);
        const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
        for (int i = 0; i < 4; ++i) {
            out[std::size_t(4 + i)] = static_cast<std::uint8_t>(riffSize >> (8 * i));
        }
        return out;
    }
};

// n bytes with a pattern that shows any shift or repetition.
inline std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

} // namespace quorvel::testing
