// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/png/Png.h"

#include "formats/bmp/BmpReader.h"
#include "formats/bmp/PictureLimit.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <optional>
#include <png.h>
#include <string_view>
#include <utility>

namespace quorvel {

namespace {

// libdeflate's level for the picture data (1 to 12).
constexpr int PngDeflateLevel = 1;

constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Bounds on what the library keeps of the ancillary chunks: how many it stores, and the most it
// allocates for one (a compressed text or profile inflates into that at most).
constexpr png_uint_32 MaxCachedChunks = 128;
constexpr png_alloc_size_t MaxChunkBytes = 8'000'000;

// libpng reports errors by a long jump to the setjmp of the running call; every function that
// sets one below keeps only trivially destructible locals, so that nothing is skipped.
struct ErrorText {
    char text[256] = {};
};

void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct MemoryInput {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > input->size - input->at) {
        png_error(png, "Read beyond end of file");
    }
    std::memcpy(out, input->data + input->at, count);
    input->at += count;
}

InputFault Unreadable(const ErrorText& error) {
    return InputFault{std::string("This PNG file cannot be read: ") + error.text};
}

// The reader's state across the two steps of a read: the header, then the rows.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemoryInput input;
    ErrorText error;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool indexed = false;
    bool alpha = false;
    int passes = 1;
    std::size_t rowBytes = 0;
    png_colorp palette = nullptr;
    int paletteSize = 0;

    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Reads the header and sets the transformations: a palette file of at most 8 bits to one index
// per byte, anything else to 8-bit RGBA.
bool ReadHeader(Reader& r) {
    if (setjmp(png_jmpbuf(r.png))) {
        return false;
    }
    png_set_read_fn(r.png, &r.input, ReadFromMemory);
    png_read_info(r.png, r.info);
    r.width = png_get_image_width(r.png, r.info);
    r.height = png_get_image_height(r.png, r.info);
    const int colorType = png_get_color_type(r.png, r.info);
    r.alpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    r.indexed = colorType == PNG_COLOR_TYPE_PALETTE;
    if (r.indexed) {
        png_get_PLTE(r.png, r.info, &r.palette, &r.paletteSize);
        png_set_packing(r.png);
    } else {
        png_set_expand(r.png);
        png_set_scale_16(r.png);
        png_set_gray_to_rgb(r.png);
        png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    }
    r.passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    r.rowBytes = png_get_rowbytes(r.png, r.info);
    return true;
}

// The width and height of the header chunk, which a PNG file must have first, read before the
// library sees the file; nothing when it is not there (the library then refuses the file).
std::optional<std::pair<std::int64_t, std::int64_t>>
DeclaredSize(std::span<const std::uint8_t> file) {
    constexpr std::size_t SizeAt = 16; // signature, chunk length, "IHDR"
    if (file.size() < SizeAt + 8 || !std::equal(file.begin() + 12, file.begin() + 16, "IHDR")) {
        return std::nullopt;
    }
    const auto bigEndian = [&](std::size_t at) {
        return std::int64_t{file[at]} << 24 | std::int64_t{file[at + 1]} << 16 |
               std::int64_t{file[at + 2]} << 8 | std::int64_t{file[at + 3]};
    };
    return std::pair(bigEndian(SizeAt), bigEndian(SizeAt + 4));
}

// The rows a pass of the interlacing writes to, and all of them for a file without it.
bool RowInPass(png_uint_32 y, int pass, int passes) {
    return passes == 1 || PNG_ROW_IN_INTERLACE_PASS(y, pass) != 0;
}

// Reads the rows one by one, each allocated when the data first reaches it, so that a file cut
// short costs what it holds and not what its header declares. An interlaced file is read in its
// passes; a row keeps what the earlier passes wrote to it.
bool ReadRows(Reader& r, std::vector<std::vector<std::uint8_t>>& rows) {
    if (setjmp(png_jmpbuf(r.png))) {
        return false;
    }
    for (int pass = 0; pass < r.passes; ++pass) {
        for (png_uint_32 y = 0; y < r.height; ++y) {
            png_bytep row = nullptr;
            if (RowInPass(y, pass, r.passes)) {
                if (rows[y].empty()) {
                    rows[y].resize(r.rowBytes);
                }
                row = rows[y].data();
            }
            png_read_row(r.png, row, nullptr);
        }
    }
    png_read_end(r.png, nullptr);
    return true;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A chunk: the length of its data, its type, the data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              std::span<const std::uint8_t> data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, static_cast<std::uint32_t>(
                          libdeflate_crc32(0, out.data() + typeStart, out.size() - typeStart)));
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

// Palette indices are no samples that their neighbours predict, and game pictures are runs of one
// index: the rows go unfiltered into one whole-buffer deflate at its fastest level, whose matches
// take the runs. Over a resource file's 4,000 bitmaps that took half the time of zlib's run-length
// strategy for files 1 % larger (its levels 3 and 6: larger, and 6 as slow as zlib). One
// compressor a thread, kept: its tables are allocated once, not for each picture as a stream's.
libdeflate_compressor& Compressor() {
    thread_local const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(PngDeflateLevel));
    if (!compressor) {
        throw std::bad_alloc();
    }
    return *compressor;
}

} // namespace

bool IsPngFile(std::span<const std::uint8_t> file) {
    return file.size() >= Signature.size() &&
           std::equal(Signature.begin(), Signature.end(), file.begin());
}

std::vector<std::uint8_t> DibPngBytes(const Dib& dib) {
    if (dib.Header.Width < 1 || dib.Header.Height < 1) {
        // A PNG holds no empty picture: refused as the library's writer refused it.
        throw std::bad_alloc();
    }
    const auto width = static_cast<std::uint32_t>(dib.Header.Width);
    const auto height = static_cast<std::uint32_t>(dib.Header.Height);
    std::vector<std::uint8_t> out(Signature.begin(), Signature.end());

    std::vector<std::uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    // 8 bits, palette colour, deflate, the adaptive filter method, no interlace.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    PutChunk(out, "IHDR", header);

    std::array<std::uint8_t, 256 * 3> palette{};
    std::array<std::uint8_t, 256> alpha{};
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        palette[i * 3] = dib.Colors[i].red;
        palette[i * 3 + 1] = dib.Colors[i].green;
        palette[i * 3 + 2] = dib.Colors[i].blue;
        alpha[i] = 0xFF;
    }
    alpha[255] = 0; // the game's transparent index
    PutChunk(out, "PLTE", palette);
    PutChunk(out, "tRNS", alpha);

    // Each row top-down after its filter byte (0: none); the DIB keeps its rows bottom-up.
    std::vector<std::uint8_t> rows;
    rows.reserve(std::size_t{height} * (std::size_t{width} + 1));
    for (std::int32_t y = 0; y < dib.Header.Height; ++y) {
        const auto row =
            dib.Pixels.begin() + static_cast<std::ptrdiff_t>(DIBPixelOffset(dib.Header, 0, y));
        rows.push_back(0);
        rows.insert(rows.end(), row, row + static_cast<std::ptrdiff_t>(width));
    }
    libdeflate_compressor& compressor = Compressor();
    std::vector<std::uint8_t> stream(libdeflate_zlib_compress_bound(&compressor, rows.size()));
    const std::size_t streamSize = libdeflate_zlib_compress(&compressor, rows.data(), rows.size(),
                                                            stream.data(), stream.size());
    if (streamSize == 0) {
        throw std::bad_alloc(); // the bound holds any input: only a fault of the library
    }
    PutChunk(out, "IDAT", std::span(stream).first(streamSize));
    PutChunk(out, "IEND", {});
    return out;
}

Parsed<RgbPicture> ReadPngPicture(std::span<const std::uint8_t> file) {
    Reader r;
    r.input = MemoryInput{file.data(), file.size(), 0};
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.error, OnError, OnWarning);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (r.info == nullptr) {
        throw std::bad_alloc();
    }
    if (const auto size = DeclaredSize(file)) {
        if (std::optional<InputFault> huge = PictureSizeFault(size->first, size->second)) {
            return *huge;
        }
    }
    // The library's own limits, for a header that the look above did not find.
    png_set_user_limits(r.png, MaxPictureSide, MaxPictureSide);
    png_set_chunk_cache_max(r.png, MaxCachedChunks);
    png_set_chunk_malloc_max(r.png, MaxChunkBytes);
    if (!ReadHeader(r)) {
        return Unreadable(r.error);
    }
    if (std::optional<InputFault> huge = PictureSizeFault(r.width, r.height)) {
        return *huge;
    }
    std::vector<std::vector<std::uint8_t>> rows(r.height);
    if (!ReadRows(r, rows)) {
        return Unreadable(r.error);
    }
    RgbPicture picture;
    picture.Width = static_cast<std::int32_t>(r.width);
    picture.Height = static_cast<std::int32_t>(r.height);
    picture.HasAlpha = r.alpha;
    const std::size_t count = std::size_t{r.width} * r.height;
    picture.Pixels.resize(count);
    if (!r.indexed) {
        std::size_t i = 0;
        for (const std::vector<std::uint8_t>& row : rows) {
            for (png_uint_32 x = 0; x < r.width; ++x, ++i) {
                const std::uint8_t* p = row.data() + std::size_t{x} * 4;
                picture.Pixels[i] = RgbQuad{p[2], p[1], p[0], r.alpha ? p[3] : std::uint8_t{0}};
            }
        }
        return picture;
    }
    png_bytep trans = nullptr;
    int transCount = 0;
    png_get_tRNS(r.png, r.info, &trans, &transCount, nullptr);
    for (int i = 0; i < r.paletteSize; ++i) {
        const png_color& c = r.palette[i];
        const std::uint8_t a = !r.alpha ? 0 : i < transCount ? trans[i] : 0xFF;
        picture.Palette.push_back(RgbQuad{c.blue, c.green, c.red, a});
    }
    picture.Indices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t index = rows[i / r.width][i % r.width];
        picture.Indices[i] = index;
        // An index beyond the palette is black (and opaque), as in a BMP.
        picture.Pixels[i] = index < picture.Palette.size()
                                ? picture.Palette[index]
                                : RgbQuad{0, 0, 0, r.alpha ? std::uint8_t{0xFF} : std::uint8_t{0}};
    }
    return picture;
}

} // namespace quorvel
