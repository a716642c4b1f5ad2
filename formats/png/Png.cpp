#include "formats/png/Png.h"

#include "formats/bmp/BmpReader.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <png.h>

namespace quorvel {

namespace {

constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The same ceiling as a BMP's: an 8-bit copy of a larger picture would pass 2 GB.
constexpr std::uint64_t MaxPixels = std::numeric_limits<std::int32_t>::max() / 4;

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

void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void NoFlush(png_structp) {}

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
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    r.rowBytes = png_get_rowbytes(r.png, r.info);
    return true;
}

bool ReadRows(Reader& r, png_bytepp rows) {
    if (setjmp(png_jmpbuf(r.png))) {
        return false;
    }
    png_read_image(r.png, rows);
    png_read_end(r.png, nullptr);
    return true;
}

struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ErrorText error;

    ~Writer() { png_destroy_write_struct(&png, &info); }
};

bool WritePng(Writer& w, const Dib& dib, std::vector<std::uint8_t>& out, png_colorp palette,
              png_bytep alpha, png_bytepp rows) {
    if (setjmp(png_jmpbuf(w.png))) {
        return false;
    }
    png_set_write_fn(w.png, &out, WriteToVector, NoFlush);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(dib.Header.Width),
                 static_cast<png_uint_32>(dib.Header.Height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(w.png, w.info, palette, 256);
    png_set_tRNS(w.png, w.info, alpha, 256, nullptr);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows);
    png_write_end(w.png, nullptr);
    return true;
}

} // namespace

bool IsPngFile(std::span<const std::uint8_t> file) {
    return file.size() >= Signature.size() &&
           std::equal(Signature.begin(), Signature.end(), file.begin());
}

std::vector<std::uint8_t> DibPngBytes(const Dib& dib) {
    std::array<png_color, 256> palette{};
    std::array<png_byte, 256> alpha{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = png_color{dib.Colors[i].red, dib.Colors[i].green, dib.Colors[i].blue};
        alpha[i] = 0xFF;
    }
    alpha[255] = 0; // the game's transparent index
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> pixels = dib.Pixels;
    for (std::int32_t y = 0; y < dib.Header.Height; ++y) {
        rows.push_back(pixels.data() + DIBPixelOffset(dib.Header, 0, y));
    }
    Writer w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w.error, OnError, OnWarning);
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    std::vector<std::uint8_t> out;
    if (w.info == nullptr || !WritePng(w, dib, out, palette.data(), alpha.data(), rows.data())) {
        throw std::bad_alloc();
    }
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
    png_set_user_limits(r.png, 0x7FFFFFFF, 0x7FFFFFFF);
    if (!ReadHeader(r)) {
        return Unreadable(r.error);
    }
    if (std::uint64_t{r.width} * r.height > MaxPixels) {
        return InputFault{HugeBitmapText};
    }
    std::vector<std::uint8_t> data(r.rowBytes * r.height);
    std::vector<png_bytep> rows;
    for (png_uint_32 y = 0; y < r.height; ++y) {
        rows.push_back(data.data() + r.rowBytes * y);
    }
    if (!ReadRows(r, rows.data())) {
        return Unreadable(r.error);
    }
    RgbPicture picture;
    picture.Width = static_cast<std::int32_t>(r.width);
    picture.Height = static_cast<std::int32_t>(r.height);
    picture.HasAlpha = r.alpha;
    const std::size_t count = std::size_t{r.width} * r.height;
    picture.Pixels.resize(count);
    if (!r.indexed) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* p = data.data() + i * 4;
            picture.Pixels[i] = RgbQuad{p[2], p[1], p[0], r.alpha ? p[3] : std::uint8_t{0}};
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
        const std::uint8_t index = data[(i / r.width) * r.rowBytes + i % r.width];
        picture.Indices[i] = index;
        // An index beyond the palette is black (and opaque), as in a BMP.
        picture.Pixels[i] = index < picture.Palette.size()
                                ? picture.Palette[index]
                                : RgbQuad{0, 0, 0, r.alpha ? std::uint8_t{0xFF} : std::uint8_t{0}};
    }
    return picture;
}

} // namespace quorvel
