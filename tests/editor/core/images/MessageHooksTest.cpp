// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/MessageHooks.h"

#include "common/DataError.h"
#include "editor/core/images/ReplacementPicture.h"
#include "formats/bmp/BmpCheck.h"
#include "picture/PictureFile.h"
#include "testkit/ImageFixtures.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct GTestFail {
    void operator()(const std::string& text) const { ADD_FAILURE() << text; }
};
using Scripted = testing::BasicScriptedDialogs<GTestFail>;

// What the Image Manager's Replace... shows for a picked file the picture reader refuses: the
// bitmap error box with the file's path, also for a file too short for a bitmap's headers.
TEST(ReadReplacementPicture, ARefusedFileIsSaidWithItsPath) {
    std::vector<std::uint8_t> os2 = testing::BmpFile{.width = 2, .height = 2, .bits = 24}.Bytes();
    os2[14] = 12;
    const testing::TempDir dir;
    const std::string path = dir.File("pick.bmp");
    const struct {
        std::vector<std::uint8_t> bytes;
        std::string text;
    } cases[] = {{os2, BitmapOs2ErrorText},
                 {std::vector<std::uint8_t>(53, 'B'), ShortBitmapFileText},
                 {{}, ShortBitmapFileText}};
    for (const auto& c : cases) {
        testing::WriteFile(path, c.bytes);
        Scripted dialogs;
        EXPECT_EQ(ReadReplacementPicture(dialogs, path), std::nullopt);
        EXPECT_EQ(dialogs.boxes, (std::vector<BoxRequest>{{"Bitmap error", path + ": " + c.text,
                                                           BoxIcon::Warning, false}}));
    }

    // Cut inside its rows: the error names the file the bytes came from.
    std::vector<std::uint8_t> cut = testing::BmpFile{.width = 8, .height = 8, .bits = 24}.Bytes();
    cut.resize(cut.size() - 50);
    const auto size = static_cast<std::uint32_t>(cut.size()); // the file-size field agrees
    for (std::size_t i = 0; i < 4; ++i) {
        cut[2 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    testing::WriteFile(path, cut);
    Scripted dialogs;
    try {
        ReadReplacementPicture(dialogs, path);
        ADD_FAILURE() << "no error";
    } catch (const DataError& error) {
        EXPECT_EQ(error.Path(), path);
        EXPECT_STREQ(error.what(), ReadBeyondEndText);
    }
}

TEST(ShowMsgTo, FaultsInsidePictureDecodingGoToTheShowMsgBox) {
    Scripted dialogs;
    ShowMsgTo(dialogs)(CompressedBitmapErrorText);
    EXPECT_EQ(dialogs.boxes, std::vector<BoxRequest>{ShowMsgBox(CompressedBitmapErrorText)});
}

} // namespace
} // namespace quorvel
