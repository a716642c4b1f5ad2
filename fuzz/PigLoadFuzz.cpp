// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the input as a PIG file and, when it loads, looks for bodies that entries share, reads
// every body and saves the set: the reader and the save must turn every malformed file into a
// DataError (or an IoError), never a wild read or allocation, and a saved file must give every
// entry the body it had.
#include "common/DataError.h"
#include "common/IoError.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/SavePIG.h"
#include "editor/core/SharedBodies.h"
#include "testkit/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// An entry's body, or nothing when it cannot be read.
using Body = std::optional<std::vector<std::uint8_t>>;

template <typename Read> Body Attempt(Read&& read) {
    try {
        return read();
    } catch (const quorvel::IoError&) {
    } catch (const quorvel::DataError&) {
    }
    return std::nullopt;
}

std::vector<Body> Bodies(const quorvel::ResourceSet& set) {
    const quorvel::BinaryFile& file = set.PigFile();
    std::vector<Body> bodies;
    for (const quorvel::TTexture& texture : set.TextureList) {
        bodies.push_back(
            Attempt([&] { return quorvel::TextureBody(file, set.DataAreaStart, texture); }));
    }
    for (const quorvel::TSound& sound : set.SoundList) {
        bodies.push_back(
            Attempt([&] { return quorvel::SoundBody(file, set.DataAreaStart, sound); }));
    }
    return bodies;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = quorvel::testing::ProcessTempDir().Path();
    const std::string input = folder / "in.pig";
    const std::string output = folder / "out.pig";
    quorvel::testing::WriteFile(input, std::span(data, size));
    quorvel::ResourceSet set;
    try {
        if (!quorvel::LoadPIG(set, input)) {
            return 0;
        }
        quorvel::SharedBodies(set);
        const std::vector<Body> before = Bodies(set);
        quorvel::SavePIG(set, output, nullptr);
        // A saved file loads back with the same records. (A set without any record saves as the
        // bare 8-byte directory, which is below the acceptance test's 25 bytes.)
        quorvel::ResourceSet again;
        const bool empty = set.TextureList.empty() && set.SoundList.empty();
        if (!empty && (!quorvel::LoadPIG(again, output) ||
                       again.TextureList.size() != set.TextureList.size() ||
                       again.SoundList.size() != set.SoundList.size() || Bodies(again) != before)) {
            std::abort();
        }
    } catch (const quorvel::IoError&) {
    } catch (const quorvel::DataError&) {
    }
    quorvel::testing::EmptyFolder(folder); // the output, and whatever a failed save left
    return 0;
}
