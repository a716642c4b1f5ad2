// SPDX-License-Identifier: GPL-3.0-or-later
// Where the palette of a resource file comes from: the chosen file, then the game's archive
// beside it, and what is said about each source that was tried and refused.

#include "editor/core/PaletteLookup.h"

#include "formats/hog/Hog.h"
#include "testkit/HogBuilder.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace quorvel {
namespace {

using testing::GameHog;
using testing::HogBuilder;
using testing::TempDir;
using testing::WriteFile;

// A palette all of whose bytes are `value`: each source of a case gets its own.
Palette Filled(std::uint8_t value) {
    // Sets up a folder for each case with a resource file and some archives or palette files, runs
    // FindGamePalette on it and compares the source found, its bytes and the faults collected on
    // the way. Because a palette here consists of one repeated value, the bytes alone tell which
    // file or member was taken. An empty result is a valid outcome and means that the data file's
    // palette stays in use.
    Palette palette{};
    palette.fill(value);
    return palette;
}

// Archive members and files are written from byte vectors, so a palette has to be turned into one
// first.
std::vector<std::uint8_t> Bytes(const Palette& palette) {
    return {palette.begin(), palette.end()};
}

// The member has the right name but 700 bytes instead of 768, so it is found and then refused.
const std::vector<std::uint8_t> ShortMember =
    HogBuilder().Entry("palette.256", std::vector<std::uint8_t>(700, 1)).Bytes();
// An archive without any palette member, as a mission has. It is passed over silently, unless its
// name makes it the game's own archive.
const std::vector<std::uint8_t> MissionHog = HogBuilder().Entry("level01.rdl", "level").Bytes();

// The search's faults as "NAME: TEXT", their files named within `dir`.
std::vector<std::string> FaultLinesIn(const TempDir& dir, const GamePaletteSearch& search) {
    std::vector<std::string> faults;
    for (const PaletteFault& fault : search.Faults) {
        // A fault line starts with the file's full path, and dir.File("") is the folder with its
        // separator, so cutting that length leaves the bare name. This holds only for faults on
        // files directly in the folder.
        faults.push_back(fault.Line().substr(dir.File("").size()));
    }
    return faults;
}

TEST(PaletteLookup, ChosenThenTheGamesArchiveBesideTheFileWithEveryRefusalNamed) {
    struct Case {
        const char* what;
        std::map<std::string, std::vector<std::uint8_t>> files; // in the resource file's folder
        std::string chosen;                                     // a name in that folder, or ""
        // The source found ("" when none: the data file's palette is left), and by its bytes.
        std::string found;
        // Value and origin are compared only when a source is found.
        std::uint8_t value;
        PaletteOrigin origin;
        std::vector<std::string> faults; // "NAME: TEXT"
    };
    // Archives are ordered by the bytes of their names, so C.HOG comes before b.hog although b
    // precedes c in the alphabet. In the last case a file named just .hog does not count as an
    // archive, even though it holds a palette.
    const Case cases[] = {
        {"the game's archive beside the file, its name in any case",
         {{"DESCENT.HOG", GameHog(Filled(2))}},
         "",
         "DESCENT.HOG",
         2,
         PaletteOrigin::GameFiles,
         {}},
        {"a chosen palette file wins over the game's archive",
         {{"descent.hog", GameHog(Filled(2))}, {"my.256", Bytes(Filled(3))}},
         "my.256",
         "my.256",
         3,
         PaletteOrigin::Chosen,
         {}},
        {"a chosen archive",
         {{"other.hog", GameHog(Filled(4))}},
         "other.hog",
         "other.hog",
         4,
         PaletteOrigin::Chosen,
         {}},
        {"a chosen file that is gone: said, then the game's archive",
         {{"descent.hog", GameHog(Filled(2))}},
         "gone.256",
         "descent.hog",
         2,
         PaletteOrigin::GameFiles,
         {"gone.256: File not found"}},
        {"a chosen file that is no palette: said, then the game's archive",
         {{"descent.hog", GameHog(Filled(2))}, {"notes.256", {'h', 'i'}}},
         "notes.256",
         "descent.hog",
         2,
         PaletteOrigin::GameFiles,
         {"notes.256: a palette needs 768 bytes, this one has 2"}},
        {"the game's archive with a short member: said, and the other archives are not tried",
         {{"descent.hog", ShortMember}, {"a.hog", GameHog(Filled(5))}},
         "",
         "",
         0,
         PaletteOrigin::DataFile,
         {"descent.hog: member palette.256: a palette needs 768 bytes, this one has 700"}},
        {"the game's archive without the member",
         {{"Descent.Hog", MissionHog}},
         "",
         "",
         0,
         PaletteOrigin::DataFile,
         {"Descent.Hog: the archive has no member palette.256"}},
        {"without descent.hog: the first archive by name that holds a palette, missions skipped",
         {{"a.hog", MissionHog}, {"C.HOG", GameHog(Filled(7))}, {"b.hog", GameHog(Filled(6))}},
         "",
         "C.HOG",
         7,
         PaletteOrigin::GameFiles,
         {}},
        {"without descent.hog: a broken palette is said and the next archive used",
         {{"a.hog", ShortMember}, {"b.hog", GameHog(Filled(6))}},
         "",
         "b.hog",
         6,
         PaletteOrigin::GameFiles,
         {"a.hog: member palette.256: a palette needs 768 bytes, this one has 700"}},
        {"nothing of the game: the data file's palette, nothing to say",
         {{"a.hog", MissionHog}, {"readme.txt", {'x'}}, {".hog", GameHog(Filled(8))}},
         "",
         "",
         0,
         PaletteOrigin::DataFile,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::string pig = dir.File("descent.pig");
        WriteFile(pig, "not read here");
        for (const auto& [name, bytes] : c.files) {
            WriteFile(dir.File(name), bytes);
        }
        // An empty choice is passed on as it is, since dir.File("") would name the folder itself
        // as the chosen file.
        const GamePaletteSearch search =
            FindGamePalette(c.chosen.empty() ? "" : dir.File(c.chosen), pig);
        EXPECT_EQ(FaultLinesIn(dir, search), c.faults);
        // Has to be fatal: the next lines rely on the search and the table agreeing on whether
        // there is a source.
        ASSERT_EQ(search.Found.has_value(), !c.found.empty());
        if (search.Found) {
            EXPECT_EQ(search.Found->Source.File, dir.File(c.found));
            EXPECT_EQ(search.Found->Source.Origin, c.origin);
            EXPECT_EQ(search.Found->Source.InHog,
                      c.found.ends_with("hog") || c.found.ends_with("HOG"));
            EXPECT_EQ(search.Found->Bytes, Filled(c.value));
            // The stored components are multiplied by four for the colour table, so a value of 2
            // becomes a red of 8. Entry 9 will do as well as another, since all bytes are equal.
            EXPECT_EQ(search.Found->Colors[9].red, 4 * c.value);
        }
    }
}

// Only the entries' headers of an archive beside the file are read: a palette behind a member of
// 300 MB (a sparse file here) is found, and a palette member cut short by the end is still said.
TEST(PaletteLookup, AnArchiveBesideTheFileIsWalkedByItsHeaders) {
    const TempDir dir;
    const std::string pig = dir.File("descent.pig");
    WriteFile(pig, "not read here");
    const std::uint32_t bigSize = 300u << 20;
    formats::HogEntryHeader big;
    big.PutNameZeroFilled("big.dat");
    big.size = bigSize;
    std::vector<std::uint8_t> start(formats::HogSignature.begin(), formats::HogSignature.end());
    const auto header = big.Encode();
    start.insert(start.end(), header.begin(), header.end());
    WriteFile(dir.File("DESCENT.HOG"), start);
    // Growing the file leaves a hole that reads as zeros, so the 300 MB are not written out. This
    // must come before the append, which then lands exactly where the next entry header is
    // expected.
    std::filesystem::resize_file(dir.File("DESCENT.HOG"), start.size() + bigSize);
    const std::vector<std::uint8_t> game = GameHog(Filled(9));
    {
        std::ofstream out(dir.File("DESCENT.HOG"), std::ios::binary | std::ios::app);
        // The first 3 bytes are the second archive's signature. Skipping them turns its entries
        // into a continuation of the first archive; left in, they would be read as the start of an
        // entry header.
        out.write(reinterpret_cast<const char*>(game.data()) + 3,
                  static_cast<std::streamsize>(game.size() - 3));
    }
    GamePaletteSearch search = FindGamePalette("", pig);
    EXPECT_TRUE(search.Faults.empty());
    ASSERT_TRUE(search.Found);
    EXPECT_EQ(search.Found->Bytes, Filled(9));

    // Of the 68 bytes cut off, 21 lie behind the palette member and 47 belong to it, which leaves
    // 768 - 47 = 721.
    std::filesystem::resize_file(dir.File("DESCENT.HOG"),
                                 std::filesystem::file_size(dir.File("DESCENT.HOG")) - 68);
    search = FindGamePalette("", pig);
    EXPECT_FALSE(search.Found);
    ASSERT_EQ(search.Faults.size(), 1u);
    EXPECT_EQ(search.Faults[0].Line().substr(dir.File("").size()),
              "DESCENT.HOG: member palette.256 is cut short: it has 768 bytes, the archive holds "
              "721 of them");
    std::filesystem::remove(dir.File("DESCENT.HOG"));
}

TEST(PaletteLookup, AFolderThatCannotBeListedIsSaid) {
    const TempDir dir;
    std::vector<PaletteFault> faults;
    // The failed listing gives an empty result and adds its fault to the caller's list; it does
    // not throw.
    EXPECT_TRUE(GameArchivesIn(dir.File("none/"), faults).empty());
    EXPECT_EQ(faults, (std::vector<PaletteFault>{{dir.File("none/"), "File not found"}}));
    // A resource file named without a folder is looked up beside in the current one.
    const TempDir current(TempDir::Current);
    WriteFile(current.File("descent.hog"), GameHog(Filled(1)));
    // The resource file itself is not written here: the search needs only its name to know the
    // folder. The path found is relative too, with no folder put in front.
    const GamePaletteSearch search = FindGamePalette("", "descent.pig");
    ASSERT_TRUE(search.Found);
    EXPECT_EQ(search.Found->Source.File, "descent.hog");
}

// A later-game resource file: its own palette, named after it, from the later game's archives;
// never palette.256 or default.256, the first game's colours.
TEST(PaletteLookup, TheLaterGamesPaletteIsNamedAfterItsResourceFile) {
    // Puts a level in front of the palettes, so that a search has to walk past a member that is no
    // palette. The members keep the order given.
    const auto hog = [](std::vector<std::pair<std::string, std::uint8_t>> members) {
        HogBuilder builder;
        builder.Entry("level01.rl2", "level");
        for (const auto& [name, value] : members) {
            builder.Entry(name, Bytes(Filled(value)));
        }
        return builder.Bytes();
    };
    struct Case {
        const char* what;
        std::string pig;
        std::map<std::string, std::vector<std::uint8_t>> files;
        std::string found; // "" when none
        std::uint8_t value;
        std::vector<std::string> faults;
    };
    // The value 1 marks palettes that must not be taken, and no case expects it. In the third case
    // other.hog does hold fire.256, but the presence of Descent2.hog settles the search and other
    // archives are not tried. In the last one descent.hog lacks the wanted member and is skipped
    // without a fault, because for this kind of file it is just another archive.
    const Case cases[] = {
        {"the demo's file takes groupa.256 of its archive, not default.256",
         "d2demo.pig",
         {{"D2DEMO.HOG", hog({{"default.256", 1}, {"GROUPA.256", 2}})}},
         "D2DEMO.HOG",
         2,
         {}},
        {"a file of the game takes the palette of its own name",
         "WATER.PIG",
         {{"descent2.hog", hog({{"groupa.256", 1}, {"water.256", 3}})}},
         "descent2.hog",
         3,
         {}},
        {"the game's archive without that palette: said, palette.256 not taken",
         "fire.pig",
         {{"Descent2.hog", hog({{"palette.256", 1}, {"default.256", 1}})},
          {"other.hog", hog({{"fire.256", 4}})}},
         "",
         0,
         {"Descent2.hog: the archive has no member fire.256"}},
        {"without the game's archives: any archive holding it, the first game's skipped",
         "alien1.pig",
         {{"descent.hog", hog({{"palette.256", 1}})}, {"m.hog", hog({{"alien1.256", 5}})}},
         "m.hog",
         5,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::string pig = dir.File(c.pig);
        // The leading PPIG is what makes this a later-game file; with other content the search
        // would look for descent.hog and palette.256.
        WriteFile(pig, "PPIG\2\0\0\0");
        for (const auto& [name, bytes] : c.files) {
            WriteFile(dir.File(name), bytes);
        }
        const GamePaletteSearch search = FindGamePalette("", pig);
        EXPECT_EQ(FaultLinesIn(dir, search), c.faults);
        ASSERT_EQ(search.Found.has_value(), !c.found.empty());
        if (search.Found) {
            EXPECT_EQ(search.Found->Source.File, dir.File(c.found));
            EXPECT_EQ(search.Found->Bytes, Filled(c.value));
            // The text has to name the member that was really read, which differs from case to
            // case, so the expected name is derived from the resource file. Fixed results of that
            // derivation are checked further down.
            EXPECT_EQ(PaletteSourceText(search.Found->Source),
                      "the game's palette, " + LaterGamePaletteMember(c.pig) + " of " +
                          dir.File(c.found) + " beside the resource file");
        }
    }

    const TempDir dir;
    WriteFile(dir.File("groupa.pig"), "PPIG");
    WriteFile(dir.File("descent.pig"), "not the later game's");
    // The content decides which archives are searched, and the file's name then gives the member:
    // groupa.pig leads to groupa.256.
    EXPECT_EQ(PaletteRuleOf(dir.File("groupa.pig")),
              (GamePaletteRule{{"descent2.hog", "d2demo.hog"}, "groupa.256"}));
    EXPECT_EQ(PaletteRuleOf(dir.File("descent.pig")),
              (GamePaletteRule{{"descent.hog"}, "palette.256"}));
    EXPECT_EQ(GameArchivesText(PaletteRuleOf(dir.File("groupa.pig"))),
              "DESCENT2.HOG or D2DEMO.HOG");
    // The demo's file is the exception to the naming rule: its palette is groupa.256, not
    // d2demo.256.
    EXPECT_EQ(LaterGamePaletteMember("D2DEMO.PIG"), "groupa.256");
    EXPECT_EQ(LaterGamePaletteMember("mymine.pig"), "mymine.256");
    // A chosen archive is read for the member of the file's own palette.
    WriteFile(dir.File("chosen.hog"), hog({{"palette.256", 1}, {"groupa.256", 6}}));
    // The chosen archive holds both members, so the 6 expected below shows that groupa.256 was
    // picked and not palette.256.
    const GamePaletteSearch chosen =
        FindGamePalette(dir.File("chosen.hog"), dir.File("groupa.pig"));
    ASSERT_TRUE(chosen.Found);
    EXPECT_EQ(chosen.Found->Bytes, Filled(6));
}

TEST(PaletteInUse, SourcesAreNamedShortAndWhole) {
    // No file has to exist at these paths, as the texts are made from the fields alone. The short
    // text shows only the last part of the path, the long one the whole of it.
    const PaletteSource game{PaletteOrigin::GameFiles, "/games/DESCENT.HOG", true};
    const PaletteSource chosen{PaletteOrigin::Chosen, "/home/me/x.256", false};
    const PaletteSource data{PaletteOrigin::DataFile, "/usr/share/quorvel/quorvel.dat", false};
    EXPECT_EQ(PaletteStatusText(game), "Palette: the game's (DESCENT.HOG)");
    EXPECT_EQ(PaletteStatusText(chosen), "Palette: chosen (x.256)");
    EXPECT_EQ(PaletteStatusText(data), "Palette: the data file's, not from the game's files");
    // No member was named when this source was built, and the text then speaks of palette.256.
    EXPECT_EQ(PaletteSourceText(game),
              "the game's palette, palette.256 of /games/DESCENT.HOG beside the resource file");
    EXPECT_EQ(PaletteSourceText(chosen), "the chosen palette, /home/me/x.256");
    EXPECT_EQ(PaletteSourceText(data), "the data file's palette (/usr/share/quorvel/quorvel.dat): "
                                       "no palette of the game beside the resource file");
}

} // namespace
} // namespace quorvel
