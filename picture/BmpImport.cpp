#include "picture/BmpImport.h"

#include "common/BinaryFile.h"

namespace quorvel {

namespace {

// The colour-map index of a pixel: the colour index for 1, 4 and 8 bits, the nearest palette index
// of its colour for 24 bits, with the palette prepared once for the whole picture (tens of
// thousands of pixels, each needing a nearest-colour search).
class PixelIndexer {
public:
    PixelIndexer(const BmpRows& rows, const ColorTable& palette)
        : bits_(rows.BitCount()), matcher_(palette) {}

    std::uint8_t operator()(std::span<const std::uint8_t> row, std::int32_t x) {
        if (bits_ != 24) {
            return RowColorIndex(row, bits_, x);
        }
        const RgbQuad color = RowColor24(row, x);
        return matcher_.Nearest(color.red, color.green, color.blue);
    }

private:
    std::uint16_t bits_;
    PaletteMatcher matcher_;
};

} // namespace

std::optional<Dib> DescDIBFromFile(std::span<const std::uint8_t> file, const ColorTable& palette,
                                   const BitmapMessageHook& report) {
    auto opened = BmpRows::Open(file, BmpTableRule::FullTableThenRows);
    if (const auto* fault = std::get_if<std::string>(&opened)) {
        if (report) {
            report(ProblemTitle, *fault + DescDIBFromFileSuffix);
        }
        return std::nullopt;
    }
    const BmpRows& rows = std::get<BmpRows>(opened);
    const ColorMap map = MapSourceColors(rows.Colors(), palette);
    Dib dib;
    FillDIBHeader(dib.Header, rows.Width(), rows.Height(), 8);
    dib.Colors = palette;
    dib.Pixels.assign(dib.Header.SizeImage, 0);
    PixelIndexer pixelIndex(rows, palette);
    for (std::int32_t y = 0; y < rows.Height(); ++y) {
        const std::span<const std::uint8_t> row = rows.Row(y);
        std::uint8_t* const out = dib.Pixels.data() + DIBPixelOffset(dib.Header, 0, y);
        if (rows.BitCount() == 8) {
            for (std::int32_t x = 0; x < rows.Width(); ++x) {
                out[x] = map[row[static_cast<std::size_t>(x)]];
            }
            continue;
        }
        for (std::int32_t x = 0; x < rows.Width(); ++x) {
            out[x] = map[pixelIndex(row, x)];
        }
    }
    return dib;
}

} // namespace quorvel
