// Loads the input as a PIG file and, when it loads, reads every body and saves the set: the
// reader and the save must turn every malformed file into an IoError, never a wild read or
// allocation.
#include "editor/resfile/BodyAccess.h"
#include "editor/resfile/SavePIG.h"
#include "editor/shell/IoError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& WorkDirectory() {
    static const std::string directory = [] {
        char pattern[] = "/tmp/quorvel-fuzz-pig-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        return std::string(pattern) + "/";
    }();
    return directory;
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = WorkDirectory() + "in.pig";
    const std::string output = WorkDirectory() + "out.pig";
    WriteInput(input, data, size);
    quorvel::ResourceSet set;
    try {
        if (!quorvel::LoadPIG(set, input)) {
            return 0;
        }
        quorvel::BinaryFile file = quorvel::BinaryFile::OpenRead(input);
        for (const quorvel::TTexture& texture : set.TextureList) {
            try {
                quorvel::TextureBody(file, set.DataAreaStart, texture);
            } catch (const quorvel::IoError&) {
            }
        }
        for (const quorvel::TSound& sound : set.SoundList) {
            try {
                quorvel::SoundBody(file, set.DataAreaStart, sound);
            } catch (const quorvel::IoError&) {
            }
        }
        quorvel::SavePIG(set, output, nullptr);
        // A saved file loads back with the same records. (A set without any record saves as the
        // bare 8-byte directory, which is below the acceptance test's 25 bytes.)
        quorvel::ResourceSet again;
        const bool empty = set.TextureList.empty() && set.SoundList.empty();
        if (!empty && (!quorvel::LoadPIG(again, output) ||
                       again.TextureList.size() != set.TextureList.size() ||
                       again.SoundList.size() != set.SoundList.size())) {
            std::abort();
        }
    } catch (const quorvel::IoError&) {
    }
    ::unlink(output.c_str());
    return 0;
}
