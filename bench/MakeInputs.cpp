// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel-bench-inputs DIR: writes the inputs scripts/bench.sh times the programs on: gen.pig (a
// resource file of 4,000 bitmaps and 400 sounds), photo.bmp (a photo-like 320 x 200 24-bit
// picture), small.hog and big.hog (archives of 10,000 members of 200 bytes and of 200 members of
// 500 kB) and levels/ (BENCH.MSN and the 10,000 level files of 200 bytes it names).

#include "bench/BenchInputs.h"
#include "testkit/TempDir.h"

#include <exception>
#include <filesystem>
#include <iostream>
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quorvel-bench-inputs DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const bool written = WriteAll(dir / "gen.pig", quorvel::bench::ResourceFile(4000, 400)) &&
                         WriteAll(dir / "photo.bmp", quorvel::bench::PhotoBmp(320, 200, 2)) &&
                         WriteAll(dir / "small.hog", quorvel::bench::HogArchive(10000, 200)) &&
                         WriteAll(dir / "big.hog", quorvel::bench::HogArchive(200, 500000)) &&
                         WriteLevels(dir / "levels", 10000);
    return written ? 0 : 1;
}
