// Splits the input as an archive in a directory of its own and checks that the splitter ends
// cleanly, writes nothing outside that directory, and calls no damaged archive complete.
#include "doslayer/Keyboard.h"
#include "doslayer/TranscriptScreen.h"
#include "formats/Hog.h"
#include "sunderix/Sunderix.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// One directory for every run, emptied at the start, holding only the working directory.
const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        const auto path = std::filesystem::temp_directory_path() / "quorvel-split-fuzz";
        std::filesystem::remove_all(path);
        std::filesystem::create_directory(path);
        return path;
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path work = Root() / "work";
    std::filesystem::create_directory(work);
    std::filesystem::current_path(work);
    std::ofstream(work / "F.HOG", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::istringstream keys("x");
    doslayer::StreamKeyboard keyboard(keys);
    std::ostringstream transcript;
    doslayer::TranscriptScreen screen(transcript);
    const int status = sunderix::RunSunderix({"F.HOG"}, screen, keyboard);

    std::filesystem::current_path(start); // libFuzzer writes its findings here
    std::filesystem::remove_all(work);
    if (std::filesystem::directory_iterator(Root()) != std::filesystem::directory_iterator()) {
        std::abort(); // something was written beside the working directory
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
