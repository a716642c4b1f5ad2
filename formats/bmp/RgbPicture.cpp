#include "formats/bmp/RgbPicture.h"

#include "common/BinaryFile.h"
#include "common/LittleEndian.h"
#include "formats/bmp/BmpExport.h"
#include "formats/bmp/BmpReader.h"
#include "formats/bmp/Dib.h"

#include <limits>

namespace quorvel {

std::optional<RgbPicture> ReadBmpPicture(std::span<const std::uint8_t> file,
                                         const BitmapMessageHook& report) {
    auto opened = BmpRows::Open(file, BmpTableRule::AsDeclared);
    if (const auto* fault = std::get_if<std::string>(&opened)) {
        if (report) {
            report(BitmapErrorTitle, *fault);
        }
        return std::nullopt;
    }
    const BmpRows& rows = std::get<BmpRows>(opened);
    const std::span<const RgbQuad> colors = rows.Colors();
    RgbPicture picture;
    picture.Width = rows.Width();
    picture.Height = rows.Height();
    picture.Pixels.reserve(static_cast<std::size_t>(picture.Width) *
                           static_cast<std::size_t>(picture.Height));
    for (std::int32_t y = 0; y < rows.Height(); ++y) {
        const std::span<const std::uint8_t> row = rows.Row(y);
        for (std::int32_t x = 0; x < rows.Width(); ++x) {
            if (rows.BitCount() == 24) {
                picture.Pixels.push_back(RowColor24(row, x));
                continue;
            }
            const std::uint8_t index = RowColorIndex(row, rows.BitCount(), x);
            picture.Pixels.push_back(index < colors.size() ? colors[index] : RgbQuad{});
        }
    }
    for (RgbQuad& pixel : picture.Pixels) {
        pixel.reserved = 0;
    }
    return picture;
}

std::optional<RgbPicture> ReadBmpPicture(const std::string& path, const BitmapMessageHook& report) {
    const std::vector<std::uint8_t> file =
        ReadWholeFile(path, std::numeric_limits<std::int32_t>::max());
    return ReadBmpPicture(std::span(file), report);
}

std::vector<std::uint8_t> RgbPictureBMPBytes(const RgbPicture& picture) {
    DibHeader header;
    FillDIBHeader(header, picture.Width, picture.Height, 24);
    const std::size_t rowBytes = DIBRowBytes(static_cast<std::uint32_t>(picture.Width) * 24);
    std::vector<std::uint8_t> out;
    out.reserve(BMPHeadersSize + header.SizeImage);
    out.insert(out.end(), {'B', 'M'});
    AppendU32(out, static_cast<std::uint32_t>(BMPHeadersSize) + header.SizeImage);
    AppendU32(out, 0);
    AppendU32(out, static_cast<std::uint32_t>(BMPHeadersSize));
    const auto encoded = header.Encode();
    out.insert(out.end(), encoded.begin(), encoded.end());
    for (std::int32_t y = picture.Height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (std::int32_t x = 0; x < picture.Width; ++x) {
            const RgbQuad& pixel = picture.At(x, y);
            out.insert(out.end(), {pixel.blue, pixel.green, pixel.red});
        }
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}

} // namespace quorvel
