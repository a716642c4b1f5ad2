// SPDX-License-Identifier: GPL-3.0-or-later
// Splits the input as an archive in a working folder of its own and checks that the splitter ends
// cleanly, writes nothing outside that folder, and calls no damaged archive complete.
#include "doslayer/Keyboard.h"
#include "formats/hog/Hog.h"
#include "fuzz/SilentScreen.h"
#include "sunderix/Sunderix.h"
#include "testkit/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

namespace formats = quorvel::formats;
namespace fs = std::filesystem;

// The process's folder holds nothing but the working folder, made once and emptied after each
// input.
const fs::path& WorkFolder() {
    static const fs::path work = [] {
        const fs::path path = quorvel::testing::ProcessTempDir().Path() / "work";
        fs::create_directory(path);
        return path;
    }();
    return work;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path start = fs::current_path();
    const fs::path& work = WorkFolder();
    quorvel::testing::WriteFile(work / "F.HOG", std::span(data, size));
    fs::current_path(work);

    std::istringstream keys("x");
    quorvel::doslayer::StreamKeyboard keyboard(keys);
    fuzzing::SilentScreen screen;
    const int status = quorvel::sunderix::RunSunderix({"F.HOG"}, screen, keyboard);

    fs::current_path(start); // libFuzzer writes its findings here
    quorvel::testing::EmptyFolder(work);
    if (quorvel::testing::ProcessTempDir().Entries() != std::vector<std::string>{"work"}) {
        std::abort(); // something was written beside the working folder
    }
    if (status != 0 && status != 1) {
        std::abort();
    }
    // The splitter does not check the signature (a file shorter than it holds no entries); the
    // walk does.
    std::vector<std::uint8_t> archive(data, data + size);
    if (archive.size() < 3) {
        return 0;
    }
    std::copy(formats::HogSignature.begin(), formats::HogSignature.end(), archive.begin());
    if (status == 0 && formats::WalkHog(archive).end != formats::HogWalkEnd::Complete) {
        std::abort();
    }
    return 0;
}
