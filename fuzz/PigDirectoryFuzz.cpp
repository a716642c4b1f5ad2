// SPDX-License-Identifier: GPL-3.0-or-later
// Identifies the input as a resource file and, when it is accepted, reads its directory from its
// bytes: the reader must never read outside them, the directory written back must be the bytes it
// was read from, and every later-game bitmap whose body lies inside the input must decode with its
// flags (16-bit row sizes among them) without a silent fault, and come back through the encoder.
#include "formats/pig/PigBodySize.h"
#include "formats/pig/PigDirectory.h"
#include "formats/pig/PigIdentity.h"
#include "formats/pig/TextureBody.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using Bytes = std::span<const std::uint8_t>;

Bytes Slice(Bytes bytes, std::int64_t from, std::size_t count) {
    if (from < 0 || std::size_t(from) >= bytes.size()) {
        return {};
    }
    return bytes.subspan(std::size_t(from), std::min(count, bytes.size() - std::size_t(from)));
}

// Pictures above this many pixels are left out: the fuzzer's time goes to the directory.
constexpr std::int64_t MaxPixels = 1 << 16;

void DecodeBody(Bytes data, const quorvel::BitmapHeader& header) {
    const std::uint16_t width = header.Width();
    const std::uint16_t height = header.Height();
    if (std::int64_t{width} * height > MaxPixels) {
        return;
    }
    const bool compressed = (header.Flags & quorvel::FlagCompressed) != 0;
    const bool wide = (header.Flags & quorvel::FlagWideRowSizes) != 0;
    const auto [dib, fault] =
        quorvel::BuildTextureDIB(Slice(data, header.Offset, data.size()), width, height, compressed,
                                 quorvel::ColorTable{}, compressed && wide);
    if (fault && fault->Silent()) {
        std::abort();
    }
    const quorvel::EncodedTexture encoded =
        quorvel::EncodeTextureBody(dib, quorvel::RowSizes::WideAllowed);
    const auto [again, againFault] =
        quorvel::BuildTextureDIB(encoded.Body, width, height, encoded.Compressed,
                                 quorvel::ColorTable{}, encoded.WideRowSizes);
    if (againFault || again.Pixels != dib.Pixels) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, size);
    const Bytes leading = Slice(input, 0, quorvel::PigProbeSize);
    const Bytes counts = Slice(input, quorvel::DirectoryOffsetOf(leading), quorvel::PigProbeSize);
    const quorvel::PigIdentity identity =
        quorvel::IdentifyPig(leading, counts, static_cast<std::int64_t>(size));
    if (!identity.Accepted()) {
        return 0;
    }
    const quorvel::Parsed<std::size_t> headersSize = quorvel::DirectoryHeadersSize(identity);
    if (!headersSize) {
        return 0;
    }
    const std::int64_t start = quorvel::DirectoryHeadersStart(identity);
    const Bytes headers = Slice(input, start, *headersSize);
    if (headers.size() < *headersSize) {
        return 0; // the first game's directory may run past the end: "Read beyond end of file"
    }
    const quorvel::PigDirectory directory = quorvel::ReadPigDirectory(identity, headers);
    const std::vector<std::uint8_t> encoded = quorvel::EncodePigDirectory(directory);
    const Bytes stored = Slice(input, identity.DirectoryOffset, encoded.size());
    if (!std::equal(encoded.begin(), encoded.end(), stored.begin(), stored.end())) {
        std::abort();
    }
    if (directory.Layout == quorvel::HeaderLayout::LaterGame) {
        const Bytes bodies = Slice(input, directory.DataAreaStart(), size);
        for (const quorvel::BitmapHeader& header : directory.Bitmaps) {
            DecodeBody(bodies, header);
        }
    }
    return 0;
}
