// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the HOG builder on the input as its mission file, in a folder of this process's own that
// holds one level file and an archive of before: whatever the mission file says, a run that
// fails leaves that archive as it was.
#include "SilentScreen.h"
#include "doslayer/Keyboard.h"
#include "quiltex/Quiltex.h"
#include "testkit/HogBuilder.h"
#include "testkit/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = quorvel::testing::ProcessTempDir().Path();
    static const bool levelWritten = [&] {
        quorvel::testing::WriteFile(folder / "LEVEL01.RDL", "level one");
        return true;
    }();
    static_cast<void>(levelWritten);
    const std::string before = quorvel::testing::HogBuilder().Entry("OLD.RDL", "old").Text();
    quorvel::testing::WriteFile(folder / "M.MSN", std::span(data, size));
    quorvel::testing::WriteFile(folder / "M.HOG", before);

    // The builder looks level files up from the current directory; the fuzzer's own paths count
    // from the one it was started in.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::istringstream keys("x");
    quorvel::doslayer::StreamKeyboard keyboard(keys);
    fuzzing::SilentScreen screen;
    const int status = quorvel::quiltex::RunQuiltex({"M.MSN"}, screen, keyboard);
    std::filesystem::current_path(started);

    if (status == quorvel::ExitStatus::Failure &&
        quorvel::testing::ReadText(folder / "M.HOG") != before) {
        std::abort();
    }
    if (status != quorvel::ExitStatus::Success && status != quorvel::ExitStatus::Failure &&
        status != quorvel::ExitStatus::CompleteWithSkips) {
        std::abort();
    }
    return 0;
}
