// Reads the input as a mission file from disk, as the HOG builder does (its lines cut as
// MissionLines::Next tells), and checks that it yields the same level names as the in-memory
// mission reader.
#include "doslayer/DosFiles.h"
#include "doslayer/TextOps.h"
#include "formats/msn/Mission.h"
#include "quiltex/MissionReader.h"
#include "testkit/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace formats = quorvel::formats;

std::vector<std::string> ExpectedNames(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> names;
    formats::MissionLineReader reader(std::span(data, size));
    while (auto line = reader.Next()) {
        const std::string_view text = line->substr(0, quorvel::doslayer::TextLength(*line));
        if (auto name = formats::MissionLevelName(text)) {
            names.push_back(*name);
        }
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = quorvel::testing::ProcessTempDir().File("M.MSN");
    quorvel::testing::WriteFile(path, std::span(data, size));

    quorvel::doslayer::DosFiles files;
    const auto handle = files.OpenDosFile(path, quorvel::doslayer::OpenReadDenyNone);
    if (!handle) {
        std::abort();
    }
    std::vector<std::string> names;
    quorvel::quiltex::MissionLines lines(files, *handle);
    for (;;) {
        quorvel::quiltex::MissionRead read = quorvel::quiltex::NextLevelName(lines);
        if (read.item == quorvel::quiltex::MissionItem::ReadFailure) {
            std::abort();
        }
        if (read.item == quorvel::quiltex::MissionItem::EndOfFile) {
            break;
        }
        names.push_back(std::move(read.name));
    }
    files.CloseFile(*handle);
    if (names != ExpectedNames(data, size)) {
        std::abort();
    }
    return 0;
}
