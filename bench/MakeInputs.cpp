// quorvel-bench-inputs DIR: writes the inputs scripts/bench.sh times the programs on: gen.pig (a
// resource file of 4,000 bitmaps and 400 sounds) and photo.bmp (a photo-like 320 x 200 24-bit
// picture).

#include "bench/BenchInputs.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

bool WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "quorvel-bench-inputs: cannot write " << path.string() << '\n';
    }
    return static_cast<bool>(file);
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
                         WriteAll(dir / "photo.bmp", quorvel::bench::PhotoBmp(320, 200, 2));
    return written ? 0 : 1;
}
