// SPDX-License-Identifier: GPL-3.0-or-later
// The codecs and the save, timed with Google Benchmark. Each picture benchmark reports the time
// per pixel (the counter "per_px").

#include "bench/BenchInputs.h"
#include "common/BinaryFile.h"
#include "editor/core/ResourceSet.h"
#include "editor/core/SavePIG.h"
#include "formats/bmp/BmpExport.h"
#include "formats/pig/TextureBody.h"
#include "formats/png/Png.h"
#include "formats/wav/SoundWav.h"
#include "formats/wav/WavImport.h"
#include "picture/ColorMatch.h"
#include "picture/FitPicture.h"
#include "picture/ImportPreview.h"
#include "picture/PictureFile.h"
#include "picture/TextureBmpFile.h"
#include "testkit/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace quorvel::bench {
namespace {

void CountPixels(benchmark::State& state, std::int64_t pixels) {
    state.counters["per_px"] = benchmark::Counter(static_cast<double>(pixels),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void DecodeTexture(benchmark::State& state, bool compressed) {
    const Dib picture = TexturePicture(320, 200, 1);
    const EncodedTexture encoded = EncodeTextureBody(picture);
    const std::vector<std::uint8_t> body =
        compressed ? encoded.Body : std::vector<std::uint8_t>(picture.Pixels);
    if (encoded.Compressed != true) {
        state.SkipWithError("the picture did not compress");
    }
    std::vector<std::uint8_t> pixels(picture.Header.SizeImage);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeTextureBody(body, 320, 200, compressed, pixels));
        benchmark::DoNotOptimize(pixels.data());
    }
    CountPixels(state, 320 * 200);
}

void BM_DecodeCompressed(benchmark::State& state) {
    DecodeTexture(state, true);
}
void BM_DecodePlain(benchmark::State& state) {
    DecodeTexture(state, false);
}

// The bodies of 400 textures in the games' mix of sizes, each in the layout the encoder chose,
// decoded one after the other as an export takes them (together larger than the caches near the
// processor, as a resource file is): the time per pixel a user's file gets, where one body
// decoded over and over stays in the cache.
struct BodyMix {
    std::vector<EncodedTexture> bodies;
    std::vector<Dib> pictures;
    std::int64_t pixels = 0;
};

BodyMix MakeBodyMix() {
    BodyMix mix;
    mix.pictures = TextureMix(400, 7);
    for (const Dib& picture : mix.pictures) {
        mix.bodies.push_back(EncodeTextureBody(picture));
        mix.pixels += std::int64_t{picture.Header.Width} * picture.Header.Height;
    }
    return mix;
}

void BM_DecodeMix(benchmark::State& state) {
    const BodyMix mix = MakeBodyMix();
    std::vector<std::uint8_t> pixels(320 * 200);
    for (auto _ : state) {
        for (std::size_t i = 0; i < mix.bodies.size(); ++i) {
            const DibHeader& header = mix.pictures[i].Header;
            benchmark::DoNotOptimize(DecodeTextureBody(
                mix.bodies[i].Body, static_cast<std::uint16_t>(header.Width),
                static_cast<std::uint16_t>(header.Height), mix.bodies[i].Compressed, pixels));
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    CountPixels(state, mix.pixels);
}

// The same bodies made into the BMP files export-all writes.
void BM_BmpFileMix(benchmark::State& state) {
    const BodyMix mix = MakeBodyMix();
    const ColorTable palette = RampPalette();
    std::vector<std::uint8_t> file;
    for (auto _ : state) {
        for (std::size_t i = 0; i < mix.bodies.size(); ++i) {
            const DibHeader& header = mix.pictures[i].Header;
            benchmark::DoNotOptimize(
                TextureBmpFile(mix.bodies[i].Body, static_cast<std::uint16_t>(header.Width),
                               static_cast<std::uint16_t>(header.Height), mix.bodies[i].Compressed,
                               false, palette, file));
            benchmark::DoNotOptimize(file.data());
        }
    }
    CountPixels(state, mix.pixels);
}

void BM_EncodeTexture(benchmark::State& state) {
    const Dib picture = TexturePicture(320, 200, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeTextureBody(picture));
    }
    CountPixels(state, 320 * 200);
}

// The photo as the Image Manager's Replace... reads it, once.
RgbPicture PhotoPicture() {
    return *ReadImportPicture(PhotoBmp(320, 200, 2));
}

// The nearest-colour search alone, one plain search per pixel: the mapping before the matcher.
void BM_MapPhotoPlainSearch(benchmark::State& state) {
    const RgbPicture photo = PhotoPicture();
    const ColorTable palette = RampPalette();
    for (auto _ : state) {
        for (const RgbQuad& color : photo.Pixels) {
            benchmark::DoNotOptimize(
                NearestPaletteIndex(color.red, color.green, color.blue, palette));
        }
    }
    CountPixels(state, 320 * 200);
}

// The mapping of a replacement: the photo fitted to 320 x 200 and mapped to the palette.
void BM_MapPhoto(benchmark::State& state) {
    const RgbPicture photo = PhotoPicture();
    const ColorTable palette = RampPalette();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FitImportedPicture(photo, FitChoice{320, 200}, palette).Stored);
    }
    CountPixels(state, 320 * 200);
}

// The same with the mapping kept from one picture to the next, as a command or an editor session
// keeps it: the answers of the photo's colours are known after the first.
void BM_MapPhotoKept(benchmark::State& state) {
    const RgbPicture photo = PhotoPicture();
    PaletteMapping mapping(RampPalette());
    for (auto _ : state) {
        benchmark::DoNotOptimize(FitImportedPicture(photo, FitChoice{320, 200}, mapping).Stored);
    }
    CountPixels(state, 320 * 200);
}

// The colour look-up alone, the mapping kept: what another program's quantizer does to a picture
// already of the right size.
void BM_MatchPhotoKept(benchmark::State& state) {
    const RgbPicture photo = PhotoPicture();
    PaletteMapping mapping(RampPalette());
    PaletteMatcher& matcher = mapping.All();
    std::vector<std::uint8_t> indices(photo.Pixels.size());
    for (auto _ : state) {
        matcher.NearestRow(photo.Pixels, indices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    CountPixels(state, 320 * 200);
}

void BM_MapAndEncodePhoto(benchmark::State& state) {
    const RgbPicture photo = PhotoPicture();
    const ColorTable palette = RampPalette();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            EncodeTextureBody(FitImportedPicture(photo, FitChoice{320, 200}, palette).Stored));
    }
    CountPixels(state, 320 * 200);
}

// A whole replacement from the file's bytes to the body: read, fit, map, encode.
void BM_ReplacePhoto(benchmark::State& state) {
    const std::vector<std::uint8_t> file = PhotoBmp(320, 200, 2);
    const ColorTable palette = RampPalette();
    for (auto _ : state) {
        const Parsed<RgbPicture> photo = ReadImportPicture(file);
        benchmark::DoNotOptimize(
            EncodeTextureBody(FitImportedPicture(*photo, FitChoice{320, 200}, palette).Stored));
    }
    CountPixels(state, 320 * 200);
}

// What the import dialog does at every change of its fields: the fit, the mapping and the
// preview drawn from them.
void BM_PreviewPhoto(benchmark::State& state) {
    const RgbPicture photo = PhotoPicture();
    const ColorTable palette = RampPalette();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ImportPreview(FitImportedPicture(photo, FitChoice{320, 200}, palette)));
    }
    CountPixels(state, 320 * 200);
}

void BM_BmpExport(benchmark::State& state) {
    const Dib picture = TexturePicture(320, 200, 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DIBFileBytes(picture));
    }
    CountPixels(state, 320 * 200);
}

// A palette PNG of a texture, at the resource file's 64 x 64 and at 320 x 200.
void BM_PngExport(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    const auto height = static_cast<std::int32_t>(state.range(1));
    const Dib picture = TexturePicture(side, height, 3);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = DibPngBytes(picture);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    CountPixels(state, side * height);
}

// An 8-bit BMP file read and mapped as a replacement takes it.
void BM_BmpImport8(benchmark::State& state) {
    const std::vector<std::uint8_t> file = DIBFileBytes(TexturePicture(320, 200, 3));
    const ColorTable palette = RampPalette();
    for (auto _ : state) {
        const Parsed<RgbPicture> picture = ReadImportPicture(file);
        benchmark::DoNotOptimize(FitImportedPicture(*picture, FitChoice{320, 200}, palette).Stored);
    }
    CountPixels(state, 320 * 200);
}

void BM_WavExportImport(benchmark::State& state) {
    const std::vector<std::uint8_t> samples(22050, 128);
    for (auto _ : state) {
        const std::vector<std::uint8_t> wav = BuildSoundWAV(samples);
        benchmark::DoNotOptimize(ConvertWave(wav));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 22050);
}

// The save of a generated resource file of 4,000 bitmaps and 400 sounds, nothing replaced.
void BM_Save(benchmark::State& state) {
    const testing::TempDir dir;
    const std::string source = dir.File("gen.pig");
    testing::WriteFile(source, ResourceFile(4000, 400));
    for (auto _ : state) {
        ResourceSet set = *ReadPIG(source);
        SavePIG(set, dir.File("out.pig"), nullptr);
    }
}

BENCHMARK(BM_DecodeCompressed);
BENCHMARK(BM_DecodePlain);
BENCHMARK(BM_DecodeMix);
BENCHMARK(BM_BmpFileMix);
BENCHMARK(BM_EncodeTexture);
BENCHMARK(BM_MapPhotoPlainSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPhotoKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchPhotoKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapAndEncodePhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplacePhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpExport);
BENCHMARK(BM_PngExport)->Args({64, 64})->Args({320, 200});
BENCHMARK(BM_BmpImport8);
BENCHMARK(BM_WavExportImport);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvel::bench

BENCHMARK_MAIN();
