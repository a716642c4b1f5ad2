// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/MessageHooks.h"

#include "formats/bmp/BmpCheck.h"
#include "picture/PictureFile.h"
#include "testkit/ImageFixtures.h"
#include "testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct GTestFail {
    void operator()(const std::string& text) const { ADD_FAILURE() << text; }
};
using Scripted = testing::BasicScriptedDialogs<GTestFail>;

// What the Image Manager's Replace... shows for a picked file the picture reader refuses.
std::vector<BoxRequest> BoxesFor(std::span<const std::uint8_t> file) {
    Scripted dialogs;
    const Parsed<RgbPicture> picture = ReadImportPicture(file);
    EXPECT_FALSE(picture);
    if (const InputFault* fault = picture.Fault()) {
        ShowBitmapFault(dialogs, *fault);
    }
    return dialogs.boxes;
}

TEST(ShowBitmapFault, TheBitmapErrorBoxOrNothingForAFileTooShort) {
    std::vector<std::uint8_t> os2 = testing::BmpFile{.width = 2, .height = 2, .bits = 24}.Bytes();
    os2[14] = 12;
    EXPECT_EQ(BoxesFor(os2), (std::vector<BoxRequest>{
                                 {"Bitmap error", BitmapOs2ErrorText, BoxIcon::Warning, false}}));
    EXPECT_TRUE(BoxesFor(std::vector<std::uint8_t>(53, 'B')).empty());
}

TEST(ShowMsgTo, FaultsInsidePictureDecodingGoToTheShowMsgBox) {
    Scripted dialogs;
    ShowMsgTo(dialogs)(CompressedBitmapErrorText);
    EXPECT_EQ(dialogs.boxes, std::vector<BoxRequest>{ShowMsgBox(CompressedBitmapErrorText)});
}

} // namespace
} // namespace quorvel
