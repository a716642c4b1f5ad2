// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DataError.h"
#include "common/IoError.h"
#include "picture/FitPicture.h"
#include "picture/ImportPreview.h"
#include "picture/PictureFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// The import's road for a file the user picks: the check and the reading into a picture, then a
// fit with its mapping and its preview. The type and file-size fields are set to pass the check,
// so that the fuzzer spends its time on the headers and rows behind them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= 6) {
        bytes[0] = 'B';
        bytes[1] = 'M';
        for (int i = 0; i < 4; ++i) {
            bytes[std::size_t(2 + i)] = static_cast<std::uint8_t>(size >> (8 * i));
        }
    }
    const std::span<const std::uint8_t> file(bytes);
    quorvel::ColorTable palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3),
                      static_cast<std::uint8_t>(i * 7), 0};
    }
    try {
        if (const auto picture = quorvel::ReadImportPicture(file)) {
            quorvel::FitChoice choice;
            choice.Width = 1 + static_cast<std::int32_t>(size % 320);
            choice.Height = 1 + static_cast<std::int32_t>(size % 200);
            choice.Stretched = size % 2 == 0;
            choice.XOffset = static_cast<std::int32_t>(size % 7);
            const quorvel::FittedImport fitted =
                quorvel::FitImportedPicture(*picture, choice, palette);
            if (fitted.Stored.Header.Width != choice.Width ||
                fitted.Stored.Pixels.size() != fitted.Stored.Header.SizeImage ||
                quorvel::ImportPreview(fitted).Pixels.size() != 320 * 200) {
                std::abort();
            }
        }
    } catch (const quorvel::IoError&) {
    } catch (const quorvel::DataError&) {
    }
    return 0;
}
