// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/PictureFile.h"

#include "formats/bmp/BmpCheck.h"
#include "formats/bmp/BmpExport.h"
#include "formats/png/Png.h"

#include <algorithm>
#include <cctype>

namespace quorvel {

bool IsPngPath(const std::string& path) {
    constexpr std::string_view extension = ".png";
    // The length is tested first, so that path.end() - 4 cannot point before the start of a
    // shorter path.
    return path.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(), path.end() - 4, [](char want, char have) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // can hold, hence the cast.
               return want == std::tolower(static_cast<unsigned char>(have));
           });
}

std::vector<std::uint8_t> PictureFileBytes(const std::string& path, const Dib& dib) {
    return IsPngPath(path) ? DibPngBytes(dib) : DIBFileBytes(dib);
}

Parsed<RgbPicture> ReadImportPicture(std::span<const std::uint8_t> file) {
    if (IsPngFile(file)) {
        return ReadPngPicture(file);
    }
    // Reached only without a PNG signature; a refusal goes back as its fault before ReadBmpPicture
    // is called.
    if (const Checked bmp = IsWindowsBMP(file); !bmp) {
        return *bmp.Fault();
    }
    return ReadBmpPicture(file);
}

} // namespace quorvel
