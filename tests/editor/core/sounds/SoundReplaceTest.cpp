// SPDX-License-Identifier: GPL-3.0-or-later
// Replace... of a sound: what the user is told about the chosen file, and what changes.

#include "editor/core/sounds/SoundReplace.h"

#include "common/IoError.h"
#include "testkit/PigBuilder.h"
#include "testkit/PngFixtures.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TempDir.h"
#include "testkit/WavFixtures.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::TempDir;
using testing::WavFile;
using testing::WriteFile;

struct GTestFailure {
    // ADD_FAILURE records the failure without leaving the function, so a test goes on after a
    // report from the scripted dialogs.
    void operator()(const std::string& text) const { ADD_FAILURE() << text; }
};
using ScriptedAnswers = testing::BasicScriptedDialogs<GTestFailure>;

// A resource file with one sound, loaded, and a command to replace it from a file.
struct Replacing {
    // Declared first and so destroyed last, after the set that was loaded from a file in it.
    TempDir dir;
    ResourceSet set;
    ReplacementHistory history;
    ScriptedAnswers dialogs;
    int busyRuns = 0;

    Replacing() {
        testing::PigBuilder b;
        b.sounds = {testing::Sound("laser", testing::PatternBody(300, 3))};
        WriteFile(dir.File("in.pig"), b.Build());
        set = *ReadPIG(dir.File("in.pig"));
    }

    // Writes `bytes` as `name`, picks it in the dialog and runs the command.
    bool From(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        WriteFile(dir.File(name), bytes);
        // Assigned, not appended, so each call scripts exactly one pick, even when a test calls
        // this several times.
        dialogs.files = {dir.File(name)};
        // Index 0 is the only sound of the set. The result is true when the sound was replaced and
        // false when the file was refused or the user cancelled.
        return ReplaceSoundFromFile(dialogs, history, set, 0,
                                    [this](const std::function<void()>& work) {
                                        // Counted before the work runs, so a conversion that ends
                                        // in a refusal or a cancelled question counts as well.
                                        ++busyRuns;
                                        work();
                                    });
    }

    const TSound& Sound() const { return set.SoundList[0]; }
};

// The length in seconds is frames / rate, with one byte for each frame.
std::vector<std::uint8_t> Mono8(std::int32_t rate, std::size_t frames) {
    return WavFile{.rate = rate, .data = std::vector<std::uint8_t>(frames, 0x90)}.Bytes();
}

TEST(SoundReplace, AFileThatIsNoSoundFileIsSaidWithTheTextOfTheCommandLine) {
    const std::vector<std::uint8_t> png = testing::PngFile{.width = 4, .height = 4}.Bytes();
    const std::string text = "Just some notes, not a sound at all.\n";
    // A PNG and a plain text, both under a .wav name: the content decides, not the extension. Each
    // gets a fresh fixture, so messages and history do not carry over.
    for (const auto& bytes : {png, std::vector<std::uint8_t>(text.begin(), text.end())}) {
        Replacing r;
        EXPECT_FALSE(r.From("fake.wav", bytes));
        EXPECT_EQ(r.dialogs.messages,
                  (std::vector<MessageRequest>{
                      {r.dir.File("fake.wav") +
                           ": This file is not a RIFF WAVE file with its format chunk first",
                       MsgType::Information,
                       {MsgButton::OK, MsgButton::Help},
                       901}}));
        // A refused file leaves no trace: no replacement data and no step to undo.
        EXPECT_FALSE(r.Sound().ReplacementData);
        EXPECT_FALSE(r.history.CanUndo());
    }
}

TEST(SoundReplace, ALongSoundIsAskedAboutBeforeItIsCut) {
    Replacing r;
    const std::string question = r.dir.File("long.wav") +
                                 " is 10.0 s long; the first 5.8 s are kept.\r"
                                 "Replace Sound laser with it?";
    r.dialogs.answers = {MsgButton::Cancel};
    // 110250 frames at 11025 are 10.0 s. The limit of 64000 samples is 5.805 s at that rate, hence
    // the 5.8 in the question.
    EXPECT_FALSE(r.From("long.wav", Mono8(11025, 110250)));
    EXPECT_EQ(r.dialogs.messages,
              (std::vector<MessageRequest>{
                  {question, MsgType::Confirmation, {MsgButton::OK, MsgButton::Cancel}, 901}}));
    EXPECT_FALSE(r.Sound().ReplacementData) << "cancelled: the sound stays";

    // The same file with the other answer: now the first 64000 samples are kept and the change can
    // be undone.
    r.dialogs.answers = {MsgButton::OK};
    EXPECT_TRUE(r.From("long.wav", Mono8(11025, 110250)));
    ASSERT_TRUE(r.Sound().ReplacementData);
    EXPECT_EQ(r.Sound().Header.Length, 64000);
    EXPECT_TRUE(r.history.CanUndo());

    // A mono file that fits is taken without a word.
    r.dialogs.messages.clear();
    // 22050 frames at 22050 are one second, which is 11025 samples after conversion and far below
    // the limit. The messages were cleared first because they add up over the calls.
    EXPECT_TRUE(r.From("short.wav", Mono8(22050, 22050)));
    EXPECT_TRUE(r.dialogs.messages.empty());
    EXPECT_EQ(r.Sound().Header.Length, 11025);
    // Three calls, three runs: the cancelled one is included.
    EXPECT_EQ(r.busyRuns, 3) << "every conversion runs under the busy cursor";
}

TEST(SoundReplace, AFileTheLibraryReadsTellsItsWholeLengthAndChannels) {
    // 24-bit samples go through the audio library, which decodes no further than the output
    // needs; the question still gives the file's whole length.
    Replacing r;
    // Two channels of three bytes each give the blockAlign of 6.
    WavFile wide{.channels = 2, .rate = 22050, .blockAlign = 6, .bits = 24};
    // Six bytes a frame, 22050 frames a second, 8 seconds. At 11025 that would be 88200 samples,
    // more than the 64000 that are kept.
    wide.data.assign(std::size_t(6) * 22050 * 8, 0);
    r.dialogs.answers = {MsgButton::OK};
    EXPECT_TRUE(r.From("wide.wav", wide.Bytes()));
    // Both remarks go into a single question, each on its own line ended by \r, so the user
    // answers once.
    EXPECT_EQ(r.dialogs.MessageTexts(),
              std::vector<std::string>{r.dir.File("wide.wav") +
                                       " is 8.0 s long; the first 5.8 s are kept.\r" +
                                       r.dir.File("wide.wav") +
                                       " is in stereo; only its first (left) channel is used.\r"
                                       "Replace Sound laser with it?"});
    EXPECT_EQ(r.Sound().Header.Length, 64000);
}

TEST(SoundReplace, ACutFileAndAnUnreadableOneAreSaidWithTheirPath) {
    Replacing r;
    WavFile cut{.data = std::vector<std::uint8_t>(100, 0x80)};
    // The header promises 5000 bytes where only 100 follow.
    cut.dataSize = 5000;
    EXPECT_FALSE(r.From("cut.wav", cut.Bytes()));
    EXPECT_EQ(r.dialogs.MessageTexts(),
              std::vector<std::string>{r.dir.File("cut.wav") +
                                       " is damaged: it ends before the samples its header "
                                       "promises"});
    EXPECT_FALSE(r.Sound().ReplacementData);

    // A file that cannot be read at all is the command's I/O error, with its path.
    r.dialogs.files = {r.dir.File("missing.wav")};
    try {
        ReplaceSoundFromFile(r.dialogs, r.history, r.set, 0, [](const auto& work) { work(); });
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.Path(), r.dir.File("missing.wav"));
    }
}

TEST(SoundImportQuestion, SaysWhatTheConversionLeavesOut) {
    TSound target;
    target.EntryName = "hum";
    struct Case {
        SoundSource source;
        std::size_t kept;
        std::optional<std::string> question;
    };
    // A source is given as frames, rate and channels. 128001 frames at 22050 are 5.80503 s and the
    // 64000 kept samples 5.80499 s: both would read 5.8, so the text goes to two places, 5.81
    // against 5.80. For 10.0 against 5.8 one place is enough.
    const Case cases[] = {
        {{64000, 11025, 1}, 64000, std::nullopt},
        {{128000, 22050, 1}, 64000, std::nullopt}, // exactly what fits
        {{128001, 22050, 1}, 64000, "f.wav is 5.81 s long; the first 5.80 s are kept."},
        {{441000, 44100, 1}, 64000, "f.wav is 10.0 s long; the first 5.8 s are kept."},
        {{100, 11025, 2}, 100, "f.wav is in stereo; only its first (left) channel is used."},
        {{100, 11025, 6}, 100, "f.wav has 6 channels; only the first is used."},
    };
    for (const Case& c : cases) {
        const auto question = SoundImportQuestion("f.wav", c.source, c.kept, target);
        // No question is expected, so the text must not be dereferenced below.
        if (!c.question) {
            EXPECT_EQ(question, std::nullopt) << c.source.frames;
            continue;
        }
        // The closing line is the same for each case and is therefore added here, not in the
        // table.
        EXPECT_EQ(question, *c.question + "\rReplace Sound hum with it?");
    }
}

} // namespace
} // namespace quorvel
