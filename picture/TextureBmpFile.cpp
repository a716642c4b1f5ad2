// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/TextureBmpFile.h"

#include "formats/bmp/BmpExport.h"
#include "formats/pig/TextureBody.h"

#include <algorithm>

namespace quorvel {

Checked TextureBmpFile(std::span<const std::uint8_t> body, std::uint16_t width,
                       std::uint16_t height, bool compressed, bool wideRowSizes,
                       const ColorTable& colors, std::vector<std::uint8_t>& file) {
    DibHeader header;
    FillDIBHeader(header, width, height, 8);
    const std::span<std::uint8_t> pixels = DIBFileFrame(header, colors, header.SizeImage, file);
    const Checked decoded =
        DecodeTextureBody(body, width, height, compressed, pixels, wideRowSizes);
    if (!decoded) {
        // A body that stops short sets only some pixels, and the buffer holds an earlier
        // picture's: decoded again over unset pixels, which is rare enough to cost nothing.
        std::fill(pixels.begin(), pixels.end(), UnsetPixelIndex);
        static_cast<void>(DecodeTextureBody(body, width, height, compressed, pixels, wideRowSizes));
        return decoded;
    }
    // The padding that ends each row (to a multiple of 4 bytes), which no body sets.
    const std::size_t stride = DIBRowBytes(std::uint32_t{width} * 8);
    if (stride > width) {
        for (std::size_t row = 0; row < height; ++row) {
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * stride + width),
                        stride - width, UnsetPixelIndex);
        }
    }
    return decoded;
}

} // namespace quorvel
