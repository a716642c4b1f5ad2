// SPDX-License-Identifier: GPL-3.0-or-later
// Playing without an audio output is said once, not at every Play.

#include "editor/core/sounds/SoundOutput.h"
#include "testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Checks that PlaySound tries the output at each call but reports a missing one once for each
// output object. CountingOutput stands in for the device: it counts the tries and returns the
// outcome a test has set. The scripted dialogs collect the messages, and GTestFailure turns a text
// it is given into a failure that lets the test run on.
struct GTestFailure {
    void operator()(const std::string& text) const { ADD_FAILURE() << text; }
};

class CountingOutput : public SoundOutput {
public:
    PlayOutcome outcome = PlayOutcome::NoOutput;
    int plays = 0;

    PlayOutcome Play(std::span<const std::uint8_t>) override {
        ++plays;
        return outcome;
    }
    void Stop() override {}
    bool Playing() const override { return false; }
};

TEST(PlaySound, NoOutputIsSaidTheFirstTimeOnly) {
    testing::BasicScriptedDialogs<GTestFailure> dialogs;
    CountingOutput output;
    const std::vector<std::uint8_t> image(50, 0x80);
    // A sound that played must neither show a message nor use up the one shown later.
    output.outcome = PlayOutcome::Played;
    PlaySound(output, dialogs, image);
    EXPECT_TRUE(dialogs.messages.empty());

    output.outcome = PlayOutcome::NoOutput;
    for (int i = 0; i < 3; ++i) {
        PlaySound(output, dialogs, image);
    }
    EXPECT_EQ(output.plays, 4) << "every Play still tries the output";
    EXPECT_EQ(dialogs.messages,
              (std::vector<MessageRequest>{{"No sound output is available, so sounds cannot be "
                                            "heard.\rCheck that a sound device is connected and "
                                            "that the sound server runs.",
                                            MsgType::Information,
                                            {MsgButton::OK},
                                            0}}));

    // Another session's output tells its user again.
    CountingOutput next;
    // It starts with NoOutput, and the dialogs are the same, so what was already said is
    // remembered with the output.
    PlaySound(next, dialogs, image);
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

} // namespace
} // namespace quorvel
