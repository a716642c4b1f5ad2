#include "common/DataError.h"
#include "common/IoError.h"
#include "formats/bmp/BmpCheck.h"
#include "formats/bmp/RgbPicture.h"
#include "picture/BmpImport.h"
#include "picture/FitPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// The import's road for a file the user picks: the check, the viewer's reading, a fit, and the
// conversion of the file itself. The type and file-size fields are set to pass the check, so
// that the fuzzer spends its time on the headers and rows behind them.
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
        if (const auto dib = quorvel::DescDIBFromFile(file, palette, nullptr)) {
            if (dib->Pixels.size() != dib->Header.SizeImage || dib->Header.Height <= 0) {
                std::abort();
            }
        }
    } catch (const quorvel::IoError&) {
    } catch (const quorvel::DataError&) {
    }
    try {
        if (!quorvel::IsWindowsBMP(file, nullptr)) {
            return 0;
        }
        if (const auto picture = quorvel::ReadBmpPicture(file, nullptr)) {
            quorvel::FitChoice choice;
            choice.Width = 1 + static_cast<std::int32_t>(size % 320);
            choice.Height = 1 + static_cast<std::int32_t>(size % 200);
            choice.Stretched = size % 2 == 0;
            choice.XOffset = static_cast<std::int32_t>(size % 7);
            const auto fitted = quorvel::FitImportedPicture(*picture, choice, palette, nullptr);
            if (!fitted || fitted->Header.Width != choice.Width) {
                std::abort();
            }
        }
    } catch (const quorvel::IoError&) {
    } catch (const quorvel::DataError&) {
    }
    return 0;
}
