// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/TextureBody.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// Input: width (2 bytes, little-endian, at most 320), height (1 byte), compressed flag (1 byte),
// then the body. Decoding must stay inside the body, and a fault must name itself; a decoded
// picture must come back unchanged, without a fault, through the encoder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const auto width = static_cast<std::uint16_t>((data[0] | data[1] << 8) % 321);
    const std::uint8_t height = data[2];
    const bool compressed = (data[3] & 1) != 0;
    const auto [dib, fault] = quorvel::BuildTextureDIB(std::span(data + 4, size - 4), width, height,
                                                       compressed, quorvel::ColorTable{});
    if (fault && fault->Silent()) {
        std::abort();
    }
    const quorvel::EncodedTexture encoded = quorvel::EncodeTextureBody(dib);
    const auto [again, againFault] = quorvel::BuildTextureDIB(
        encoded.Body, width, height, encoded.Compressed, quorvel::ColorTable{});
    if (againFault) {
        std::abort();
    }
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (again.PixelAt(x, y) != dib.PixelAt(x, y)) {
                std::abort();
            }
        }
    }
    return 0;
}
