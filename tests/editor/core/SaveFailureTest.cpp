// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileFault.h"
#include "editor/core/SavePIG.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace quorvel {
namespace {

using testing::Bitmap;
using testing::CompressedBody;
using testing::PatternBody;
using testing::PigBuilder;
using testing::ReadFile;
using testing::Sound;
using testing::TempDir;
using testing::WriteFile;

// Everything a failed save must leave as it was.
struct Snapshot {
    std::vector<std::array<std::uint8_t, BitmapHeaderSize>> bitmapHeaders;
    std::vector<std::array<std::uint8_t, SoundHeaderSize>> soundHeaders;
    std::vector<std::int32_t> sizesAndOffsets;
    std::vector<std::optional<std::vector<std::uint8_t>>> replacements;
    std::string mainPig;
    bool changed;

    explicit Snapshot(const ResourceSet& set)
        : mainPig(set.MainPIG), changed(set.ResourcesChanged) {
        for (const TTexture& t : set.TextureList) {
            bitmapHeaders.push_back(t.Header.Encode());
            sizesAndOffsets.push_back(t.DataSize);
            replacements.push_back(t.ReplacementData);
        }
        for (const TSound& s : set.SoundList) {
            soundHeaders.push_back(s.Header.Encode());
            replacements.push_back(s.ReplacementData);
        }
    }
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

PigBuilder SmallPig() {
    PigBuilder pig;
    pig.bitmaps.push_back(Bitmap("plain", 16, 16, PatternBody(256, 1)));
    pig.bitmaps.push_back(Bitmap("packed", 16, 16, CompressedBody(60, 2), FlagCompressed));
    pig.sounds.push_back(Sound("snd", PatternBody(5000, 3)));
    return pig;
}

// A loaded set with a pending replacement, and an existing chosen file that must survive.
struct Fixture {
    TempDir dir;
    std::string chosen = dir.File("chosen.pig");
    std::vector<std::uint8_t> chosenBytes = {'o', 'l', 'd'};
    ResourceSet set;

    explicit Fixture(const PigBuilder& pig = SmallPig()) {
        WriteFile(dir.File("in.pig"), pig.Build());
        WriteFile(chosen, chosenBytes);
        EXPECT_TRUE(LoadPIG(set, dir.File("in.pig")));
        if (!set.SoundList.empty()) {
            set.SoundList[0].ReplacementData = PatternBody(5000, 9);
        }
        set.ResourcesChanged = true;
    }

    // Saves, expects the error text, and checks that nothing changed. A failure in the loaded
    // file is reported against it; any other against the output.
    void ExpectFailure(const std::string& path, const std::string& error,
                       bool inSourceFile = false) {
        const Snapshot before(set);
        const auto entries = dir.Entries();
        try {
            SavePIG(set, path, nullptr);
            ADD_FAILURE() << "the save succeeded";
        } catch (const FileFault& e) {
            EXPECT_EQ(e.what(), error);
            EXPECT_EQ(e.InSourceFile(), inSourceFile) << error;
            if (e.InSourceFile()) {
                EXPECT_EQ(e.Path(), set.MainPIG);
            }
        }
        EXPECT_TRUE(Snapshot(set) == before);
        EXPECT_EQ(ReadFile(chosen), chosenBytes);
        EXPECT_EQ(dir.Entries().size(), entries.size()); // no temporary file left
    }
};

TEST(SavePIGFailure, DiskFullLeavesEverythingAsItWas) {
    Fixture f;
    // A file size limit makes the writes fail as on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    f.ExpectFailure(f.chosen, "Disk full");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

// Runs the body without the right to write into foreign directories, also when the tests run
// as root (whose rights would bypass the directory's permission bits).
class WithoutRoot {
public:
    WithoutRoot() : wasRoot_(geteuid() == 0) {
        if (wasRoot_) {
            EXPECT_EQ(seteuid(65534), 0);
        }
    }
    ~WithoutRoot() {
        if (wasRoot_) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }

private:
    bool wasRoot_;
};

TEST(SavePIGFailure, ReadOnlyFolderLeavesEverythingAsItWas) {
    Fixture f;
    namespace fs = std::filesystem;
    // Read-only for everyone; passable, and the source readable, for the unprivileged user.
    fs::permissions(f.dir.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    {
        WithoutRoot unprivileged;
        if (faccessat(AT_FDCWD, f.dir.Path().c_str(), W_OK, AT_EACCESS) == 0) {
            GTEST_SKIP() << "the folder stays writable for this user";
        }
        f.ExpectFailure(f.chosen, "File access denied");
    }
}

TEST(SavePIGFailure, BrokenBodiesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::int32_t compressedSize; // the size word of bitmap "packed" in the file
        std::size_t fileBodySize;    // the bytes of it that the file holds
        const char* error;
    };
    const Case cases[] = {
        {"size word below 4 + height", 19, 60, "Bitmap packed has an invalid compressed size"},
        // A 16 x 16 picture takes 4 + 32 + 16 x 255 bytes at most, whatever the file holds.
        {"size word beyond what the picture can take", 4117, 4117,
         "Bitmap packed has an invalid compressed size"},
        {"size word past the end of the file", 4116, 60, "Bitmap packed: Read beyond end of file"},
    };
    for (const Case& c : cases) {
        PigBuilder pig = SmallPig();
        pig.bitmaps[1].body = CompressedBody(c.compressedSize, 2, c.fileBodySize);
        pig.sounds.clear(); // the packed bitmap is the last body
        Fixture f(pig);
        f.ExpectFailure(f.chosen, c.error, true);
    }
}

TEST(SavePIGFailure, RecordsThatCannotBeWritten) {
    {
        Fixture f;
        f.set.TextureList[0].Width = 300;
        f.set.TextureList[0].ReplacementData = PatternBody(300 * 16, 1);
        f.ExpectFailure(f.chosen, "Bitmap plain is 300 x 16 pixels, which its header cannot hold");
    }
    {
        Fixture f;
        f.set.TextureList[1].ReplacementData = CompressedBody(1000, 1);
        f.set.TextureList[1].ReplacementData->resize(999);
        f.ExpectFailure(f.chosen, "Bitmap packed has an invalid compressed size");
    }
    {
        Fixture f;
        f.set.SoundList[0].Header.Length = 6000; // more than the replacement holds
        f.ExpectFailure(f.chosen, "Sound snd has an invalid length");
    }
    {
        // Cut short after the load, where the set holds it open: the source's fault.
        Fixture f;
        std::filesystem::resize_file(f.set.MainPIG, std::uintmax_t(f.set.DataAreaStart + 256 + 10));
        f.ExpectFailure(f.chosen, "Bitmap packed: Read beyond end of file", true);
    }
    {
        Fixture f;
        f.set.OpenFile.reset();
        f.ExpectFailure(f.chosen, "File not found", true);
    }
    {
        Fixture f;
        f.ExpectFailure(f.dir.File("no-such-folder/new.pig"), "File not found");
    }
}

} // namespace
} // namespace quorvel
