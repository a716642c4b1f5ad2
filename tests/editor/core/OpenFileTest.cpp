// SPDX-License-Identifier: GPL-3.0-or-later
// The set holds the file it loaded open, once: whatever becomes of the file's name afterwards,
// every body is read from that file, and a save writes its very bytes and then holds the file it
// wrote.

#include "editor/core/SavePIG.h"
#include "testkit/RealPigs.h"
#include "testkit/SetBodies.h"
#include "testkit/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quorvel {
namespace {

using testing::PigBuilder;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

struct FileIdentity {
    dev_t device;
    ino_t inode;
};

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_dev, info.st_ino};
}

// How many of this process's descriptors are open on the file.
int DescriptorsOn(FileIdentity file) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat info {};
        const int descriptor = std::atoi(entry.path().filename().c_str());
        if (::fstat(descriptor, &info) == 0 && info.st_dev == file.device &&
            info.st_ino == file.inode) {
            ++count;
        }
    }
    return count;
}

TEST(LoadedFile, IsOpenedOnceAndKeptWhateverBecomesOfItsName) {
    for (const PigBuilder& pig : {testing::FreeVersionPig(), testing::HighResolutionPig()}) {
        TempDir dir;
        const std::string path = dir.File("game.pig");
        const std::vector<std::uint8_t> original = pig.Build();
        WriteFile(path, original);
        std::vector<std::vector<std::uint8_t>> expected;
        for (const auto& bitmap : pig.bitmaps) {
            expected.push_back(bitmap.body);
        }
        for (const auto& sound : pig.sounds) {
            expected.push_back(sound.body);
        }
        const FileIdentity loaded = IdentityOf(path);

        ResourceSet set;
        ASSERT_TRUE(LoadPIG(set, path));
        EXPECT_EQ(DescriptorsOn(loaded), 1);
        // The name goes to another file, and the loaded one has none left.
        std::filesystem::rename(path, dir.File("moved.pig"));
        WriteFile(path, {'n', 'e', 'w'});
        std::filesystem::remove(dir.File("moved.pig"));

        EXPECT_EQ(testing::SetBodies(set), expected);
        EXPECT_EQ(DescriptorsOn(loaded), 1) << "every body read through the one descriptor";
        SavePIG(set, dir.File("out.pig"), nullptr);
        EXPECT_EQ(ReadFile(dir.File("out.pig")), original);

        // The set holds the file it wrote now, and only that one.
        EXPECT_EQ(DescriptorsOn(loaded), 0);
        const FileIdentity saved = IdentityOf(dir.File("out.pig"));
        EXPECT_EQ(DescriptorsOn(saved), 1);
        std::filesystem::remove(dir.File("out.pig"));
        EXPECT_EQ(testing::SetBodies(set), expected);
        SavePIG(set, dir.File("again.pig"), nullptr);
        EXPECT_EQ(ReadFile(dir.File("again.pig")), original);
    }
}

} // namespace
} // namespace quorvel
