// SPDX-License-Identifier: GPL-3.0-or-later
// Entries whose bodies share bytes of the file: named at load, and a body shared whole saved once.

#include "editor/core/SharedBodies.h"

#include "editor/core/SavePIG.h"
#include "testkit/PigBuilder.h"
#include "testkit/SetBodies.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::Bitmap;
using testing::PatternBody;
using testing::PigBuilder;
using testing::ReadFile;
using testing::Sound;
using testing::TempDir;
using testing::WriteFile;

ResourceSet Loaded(const std::string& path) {
    std::optional<ResourceSet> set = ReadPIG(path);
    EXPECT_TRUE(set);
    return set ? std::move(*set) : ResourceSet{};
}

// a and b share one body whole; d lies inside the second half of c's; s1 and s2 share one; the
// empty sound at s1's place and e share nothing.
PigBuilder OverlappingPig() {
    PigBuilder pig;
    pig.bitmaps.push_back(Bitmap("a", 8, 4, PatternBody(32, 1))); // @0
    pig.bitmaps.push_back(Bitmap("b", 8, 4, {}));                 // @0
    pig.bitmaps.push_back(Bitmap("c", 8, 4, PatternBody(32, 2))); // @32
    pig.bitmaps.push_back(Bitmap("d", 4, 4, {}));                 // @48
    pig.bitmaps.push_back(Bitmap("e", 8, 4, PatternBody(32, 3))); // @64
    pig.sounds.push_back(Sound("s1", PatternBody(10, 4)));        // @96
    pig.sounds.push_back(Sound("s2", {}));                        // @96
    pig.sounds.push_back(Sound("empty", {}));                     // @96
    pig.bitmaps[1].offset = 0;
    pig.bitmaps[3].offset = 48;
    pig.sounds[1].offset = 96;
    pig.sounds[1].length = 10;
    pig.sounds[2].offset = 96;
    return pig;
}

TEST(SharedBodies, NamedAtLoadAndSharedWholeSavedOnce) {
    const TempDir dir;
    WriteFile(dir.File("in.pig"), OverlappingPig().Build());
    ResourceSet set = Loaded(dir.File("in.pig"));
    EXPECT_EQ(SharedBodies(set),
              (std::vector<SharedBodyGroup>{
                  {"Bitmap a", "Bitmap b"}, {"Bitmap c", "Bitmap d"}, {"Sound s1", "Sound s2"}}));
    const auto before = testing::SetBodies(set);

    // A replaced entry no longer reads its body from the file.
    ResourceSet replaced = Loaded(dir.File("in.pig"));
    replaced.TextureList[1].ReplacementData = PatternBody(32, 9);
    EXPECT_EQ(SharedBodies(replaced).size(), 2u);

    // Every entry keeps its bytes; what was shared whole stays shared, the part of c that d
    // read is its own now.
    SavePIG(set, dir.File("out.pig"), nullptr);
    const ResourceSet saved = Loaded(dir.File("out.pig"));
    EXPECT_EQ(testing::SetBodies(saved), before);
    EXPECT_EQ(SharedBodies(saved),
              (std::vector<SharedBodyGroup>{{"Bitmap a", "Bitmap b"}, {"Sound s1", "Sound s2"}}));
    EXPECT_EQ(ReadFile(dir.File("out.pig")).size(),
              std::size_t(saved.DataAreaStart) + 32 + 32 + 16 + 32 + 10);
}

TEST(SharedBodies, ManyEntriesOnOneBodySaveToTheSameFile) {
    // Every sound points at the first one's body of 256 kB: the save writes it once, and the file
    // comes back byte for byte.
    PigBuilder pig;
    pig.bitmaps.push_back(Bitmap("wall", 4, 3, PatternBody(12, 1)));
    pig.sounds.push_back(Sound("s0", PatternBody(256 * 1024, 2)));
    for (int i = 1; i < 200; ++i) {
        pig.sounds.push_back(Sound("s" + std::to_string(i), {}));
        pig.sounds.back().offset = 12;
        pig.sounds.back().length = 256 * 1024;
    }
    const TempDir dir;
    const std::vector<std::uint8_t> file = pig.Build();
    WriteFile(dir.File("in.pig"), file);
    ResourceSet set = Loaded(dir.File("in.pig"));
    ASSERT_EQ(SharedBodies(set).size(), 1u);
    EXPECT_EQ(SharedBodies(set)[0].size(), 200u);
    SavePIG(set, dir.File("out.pig"), nullptr);
    EXPECT_EQ(ReadFile(dir.File("out.pig")), file);
}

TEST(SharedBodies, TextsNameTheEntries) {
    const SharedBodyGroup two = {"Bitmap a", "Sound b"};
    const SharedBodyGroup many = {"Bitmap a", "Bitmap b", "Bitmap c", "Bitmap d"};
    EXPECT_EQ(SharedBodyText(two), "Bitmap a and Sound b share one body");
    EXPECT_EQ(SharedBodyText(many), "Bitmap a, Bitmap b, Bitmap c and Bitmap d share one body");
    EXPECT_EQ(SharedBodyText(many, 2), "Bitmap a, Bitmap b and 2 more share one body");
    EXPECT_EQ(SharedBodiesNotice("x.pig", {two, many, two}, 2),
              "Entries of x.pig share bodies in the file:\r"
              "Bitmap a and Sound b share one body\r"
              "Bitmap a, Bitmap b, Bitmap c and Bitmap d share one body\r"
              "(and 1 more group)\r"
              "A save writes a body that entries share whole once; an export writes it for each "
              "entry.");
}

} // namespace
} // namespace quorvel
