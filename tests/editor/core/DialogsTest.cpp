#include "editor/core/Dialogs.h"

#include "editor/core/CommandStates.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvel;

TEST(Dialogs, IoErrorBoxEndsTheTextWithAFullStop) {
    EXPECT_EQ(IoErrorBox("File access denied"),
              (BoxRequest{"Quorvel", "File access denied.", BoxIcon::Stop, false}));
}

TEST(Dialogs, ShowMsgPutsTheTextInAngleBracketsCutTo512) {
    EXPECT_EQ(ShowMsgBox("Problem"), (BoxRequest{"ShowMsg:", "<Problem>", BoxIcon::None, true}));
    EXPECT_EQ(ShowMsgBox(std::string(510, 'x')).text, "<" + std::string(510, 'x') + ">");
    const std::string cut = ShowMsgBox(std::string(600, 'x')).text;
    EXPECT_EQ(cut, "<" + std::string(511, 'x')) << "the closing bracket is cut off too";
}

TEST(Dialogs, FilterEntriesAndTheirPatterns) {
    EXPECT_EQ(ParseFilter("PIG files (*.pig)|*.pig"),
              (std::vector<NameFilter>{{"PIG files (*.pig)", {"*.pig"}}}));
    EXPECT_EQ(ParseFilter("Pictures|*.bmp;*.dib|All files|*"),
              (std::vector<NameFilter>{{"Pictures", {"*.bmp", "*.dib"}}, {"All files", {"*"}}}));
    EXPECT_TRUE(ParseFilter("").empty());
}

TEST(CommandStates, ResourceCommandsNeedWhatTheyUse) {
    struct Case {
        EditorHoldings holdings;
        ResourceCommandStates states;
    };
    const Case cases[] = {
        {{false, true}, {false, false, false}},
        {{true, true}, {true, true, true}},
        {{true, false}, {true, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandStatesFor(c.holdings), c.states);
    }
}

} // namespace
