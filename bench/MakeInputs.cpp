// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel-bench-inputs DIR: writes the inputs scripts/bench.sh times the programs on: gen.pig (a
// resource file of 4,000 bitmaps and 400 sounds), large.pig (3,000 bitmaps of 320 x 200),
// photo.bmp (a photo-like 320 x 200 24-bit picture), ramps.bmp (a picture in the benchmarks'
// palette, RampPalette, for another program's mapping to read), small.hog and big.hog (archives of
// 10,000 members of 200 bytes and of 200 members of 500 kB) and levels/ (BENCH.MSN and the 10,000
// level files of 200 bytes it names).
//
// quorvel-bench-inputs --changed 8|24 EXPORT OUT: copies the folder of an export-all to OUT with
// every BMP file changed as a user's picture editor changes it: 8, one pixel set to another
// index and the colour table kept; 24, the picture saved again as a 24-bit file.

#include "bench/BenchInputs.h"
#include "formats/InputFault.h"
#include "formats/bmp/BmpExport.h"
#include "picture/PictureFile.h"
#include "testkit/ImageFixtures.h"
#include "testkit/TempDir.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

template <typename Bytes> bool WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
    try {
        quorvel::testing::WriteFile(path, bytes);
        return true;
    } catch (const std::exception& error) {
        std::cerr << "quorvel-bench-inputs: " << error.what() << '\n';
        return false;
    }
}

bool WriteLevels(const std::filesystem::path& dir, int levels) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    bool written = WriteAll(dir / "BENCH.MSN", quorvel::bench::MissionFile(levels));
    for (int i = 0; written && i < levels; ++i) {
        std::string digits = std::to_string(i);
        const std::string name = "L" + std::string(5 - digits.size(), '0') + digits + ".RDL";
        written = WriteAll(dir / name, quorvel::bench::LevelFile(i, 200));
    }
    return written;
}

// The BMP file as the user's editor saves it again.
std::vector<std::uint8_t> ChangedBmp(std::vector<std::uint8_t> file, bool trueColour) {
    if (trueColour) {
        const quorvel::Parsed<quorvel::RgbPicture> picture = quorvel::ReadImportPicture(file);
        if (!picture) {
            throw std::runtime_error("not a picture file");
        }
        return quorvel::testing::RgbPictureBmp(*picture);
    }
    // The pixel array starts at the offset in bytes 10 to 13.
    const std::size_t pixels = file.at(10) | std::size_t{file.at(11)} << 8 |
                               std::size_t{file.at(12)} << 16 | std::size_t{file.at(13)} << 24;
    file.at(pixels) ^= 1;
    return file;
}

int WriteChanged(const std::string& bits, const std::filesystem::path& from,
                 const std::filesystem::path& to) {
    if (bits != "8" && bits != "24") {
        std::cerr << "quorvel-bench-inputs: --changed takes 8 or 24\n";
        return 2;
    }
    try {
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
        for (const auto& entry : std::filesystem::directory_iterator(to)) {
            if (entry.path().extension() != ".bmp") {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
            quorvel::testing::WriteFile(entry.path(), ChangedBmp(std::move(file), bits == "24"));
        }
    } catch (const std::exception& error) {
        std::cerr << "quorvel-bench-inputs: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--changed") {
        return WriteChanged(argv[2], argv[3], argv[4]);
    }
    if (argc != 2) {
        std::cerr << "usage: quorvel-bench-inputs DIR\n"
                     "       quorvel-bench-inputs --changed 8|24 EXPORT OUT\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const bool written =
        WriteAll(dir / "gen.pig", quorvel::bench::ResourceFile(4000, 400)) &&
        WriteAll(dir / "large.pig", quorvel::bench::LargePictureFile(3000)) &&
        WriteAll(dir / "photo.bmp", quorvel::bench::PhotoBmp(320, 200, 2)) &&
        WriteAll(dir / "ramps.bmp",
                 quorvel::DIBFileBytes(quorvel::bench::TexturePicture(16, 16, 1))) &&
        WriteAll(dir / "small.hog", quorvel::bench::HogArchive(10000, 200)) &&
        WriteAll(dir / "big.hog", quorvel::bench::HogArchive(200, 500000)) &&
        WriteLevels(dir / "levels", 10000);
    return written ? 0 : 1;
}
