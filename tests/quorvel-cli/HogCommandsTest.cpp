// SPDX-License-Identifier: GPL-3.0-or-later
// The hog commands on archives built in the test: the listing, the round trip of extract and
// pack --from, and what each command refuses without writing.

#include "testkit/HogBuilder.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

using quorvel::testing::HogBuilder;
using quorvel::testing::HogNameFields;
using quorvel::testing::ReadText;

// Runs the hog commands on small archives in temporary folders and compares status, messages and
// the bytes on disk with what is expected. HogBuilder makes both the input archives and the
// expected results, so the commands are measured against it and not against each other, except in
// the round trip. A refusal is checked twice: by its message, with status 1 for a failed run and 2
// for wrong usage, and by the files, which must be as they were before.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The newline that ends the text adds no empty line: "a\nb\n" gives two lines, and an empty
    // text gives none.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(CliHogList, ShowsPositionNameSizeAndDataOffset) {
    const TempDir dir;
    const std::string hog = dir.File("m.hog");
    WriteFile(hog, HogBuilder().Entry("LEVEL01.RDL", "abc").Entry("ABCDEFGHI.RDL", "").Bytes());

    const CliRun run = RunCli({"hog", "list", hog});
    EXPECT_EQ(run.status, 0) << run.err;
    // An archive starts with 3 bytes of signature, and each member has a 17-byte header (13 for
    // the name, 4 for the size) before its data. The first data therefore lies at 3 + 17 = 20, and
    // the second at 20 + 3 + 17 = 40, even though that member is empty.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "    0  LEVEL01.RDL             3          20",
                                  "    1  ABCDEFGHI.RDL           0          40",
                              }));
    EXPECT_EQ(RunCli({"hog", "list", "--tsv", hog}).out,
              "position\tname\tsize\toffset\n0\tLEVEL01.RDL\t3\t20\n1\tABCDEFGHI.RDL\t0\t40\n");
}

TEST(CliHogList, RefusesWhatIsNoWholeArchive) {
    const TempDir dir;
    const std::string cut = dir.File("cut.hog");
    const auto whole = HogBuilder().Entry("A.RDL", "abcdef").Bytes();
    // The whole archive has 3 + 17 + 6 = 26 bytes. Without the last one the header of A.RDL is
    // still complete, so the message can give its name, size and offset.
    WriteFile(cut, std::span(whole).first(whole.size() - 1));
    const std::string other = dir.File("other.hog");
    WriteFile(other, std::string_view("PK\3\4"));

    const CliRun truncated = RunCli({"hog", "list", cut});
    EXPECT_EQ(truncated.status, 1);
    EXPECT_EQ(truncated.err, "quorvel-cli: " + cut +
                                 ": the archive ends inside the data of member 0 (A.RDL, 6 "
                                 "bytes at offset 20)\n");
    EXPECT_EQ(RunCli({"hog", "list", other}).err,
              "quorvel-cli: " + other + ": Not a HOG archive (it does not start with \"DHF\")\n");
    EXPECT_EQ(RunCli({"hog", "list", dir.File("none.hog")}).err,
              "quorvel-cli: " + dir.File("none.hog") + ": File not found\n");
}

TEST(CliHogList, ShowsEachMembersRoleInTheMission) {
    const TempDir dir;
    const std::string hog = dir.File("m.hog");
    // PIC.PCX is mentioned only in the text of M.TEX, which makes it part of the briefing; X.RDL
    // is mentioned nowhere and must come out as "other".
    WriteFile(hog, HogBuilder()
                       .Entry("LEVEL01.RDL", "1")
                       .Entry("S.RDL", "s")
                       .Entry("M.TEX", "$Zpic.pcx")
                       .Entry("PIC.PCX", "p")
                       .Entry("X.RDL", "x")
                       .Bytes());
    const std::string msn = dir.File("m.msn");
    // The mission writes level01.rdl in small letters while the member is LEVEL01.RDL, so the role
    // depends on a match without regard to case. The secret level's line carries ",1" after the
    // name, which must not count as part of it.
    WriteFile(msn, std::string_view("name = M.\nnum_levels = 1\nlevel01.rdl\nnum_secrets = "
                                    "1\nS.RDL,1\n"));

    const CliRun run = RunCli({"hog", "list", "--tsv", "--mission", msn, hog});
    EXPECT_EQ(run.status, 0) << run.err;
    // The 9 bytes of M.TEX show in the offsets: its data starts at 56, so the next member's data
    // starts at 56 + 9 + 17 = 82.
    EXPECT_EQ(run.out, "position\tname\tsize\toffset\trole\n0\tLEVEL01.RDL\t1\t20\tlevel\n"
                       "1\tS.RDL\t1\t38\tsecret level\n2\tM.TEX\t9\t56\tbriefing\n"
                       "3\tPIC.PCX\t1\t82\tbriefing\n4\tX.RDL\t1\t100\tother\n");
    // The plain listing has no heading line, unlike the one with --tsv, so index 1 is the member
    // at position 1.
    EXPECT_EQ(Lines(RunCli({"hog", "list", "--mission", msn, hog}).out)[1],
              "    1  S.RDL                   1          38  secret level");
    EXPECT_EQ(RunCli({"hog", "list", "--mission", dir.File("none.msn"), hog}).err,
              "quorvel-cli: " + dir.File("none.msn") + ": File not found\n");
}

// Archives whose members have distinct names come back byte for byte.
TEST(CliHogRoundTrip, ExtractThenPackFromGivesTheSameBytes) {
    // A zero, a newline and a byte above 127 would be cut off or changed by a copy that treats the
    // data as text.
    const std::vector<std::uint8_t> binary = {0, 1, 0xFF, '\n', '\t'};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> archive;
    };
    // The pair that differs only in case needs a file system that tells LEVEL01.RDL from
    // level01.rdl; on one that does not, both members would want the same file. The last case
    // mixes both kinds of slash and puts a #, a tab and bytes above 127 into names, which the
    // manifest must carry without loss.
    const Case cases[] = {
        {"no members", HogBuilder().Bytes()},
        {"empty members and full-width names", HogBuilder()
                                                   .Entry("EMPTY.RDL", "")
                                                   .Entry("ABCDEFGHI.RDL", binary)
                                                   .Entry("ZERO.TXB", "")
                                                   .Bytes()},
        {"names differing only in case",
         HogBuilder().Entry("LEVEL01.RDL", "upper").Entry("level01.rdl", "lower").Bytes()},
        {"the level packer's name fields", HogBuilder(HogNameFields::OneHeaderReused)
                                               .Entry("LONGNAME1.RDL", "one")
                                               .Entry("A.RDL", "two")
                                               .Entry("BB.RDL", "three")
                                               .Bytes()},
        {"directories and bytes to escape", HogBuilder()
                                                .Entry("levels\\A.RDL", "a")
                                                .Entry("levels/B.RDL", "b")
                                                .Entry("#HASH.TXT", "h")
                                                .Entry("TAB\tX\\y", "t")
                                                .Entry("\xE9T\xC9.PCX", "e")
                                                .Bytes()},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps files extracted by an earlier one from getting in the
        // way or being packed.
        const TempDir dir;
        const std::string hog = dir.File("in.hog");
        const std::string out = dir.File("out.hog");
        WriteFile(hog, c.archive);
        // The folder x does not exist yet; extract has to create it, and pack then reads the
        // members and their order from the manifest in it.
        const CliRun extract = RunCli({"hog", "extract", hog, "-C", dir.File("x")});
        ASSERT_EQ(extract.status, 0) << c.what << ": " << extract.err;
        const CliRun pack = RunCli({"hog", "pack", "-o", out, "--from", dir.File("x")});
        ASSERT_EQ(pack.status, 0) << c.what << ": " << pack.err;
        EXPECT_EQ(ReadFile(out), c.archive) << c.what;
    }
}

TEST(CliHogExtract, WritesMembersAndTheManifestOfTheirNames) {
    const TempDir dir;
    const std::string hog = dir.File("m.hog");
    // With one header reused, a shorter name overwrites only the start of the 13-byte field, and
    // the rest of the earlier names stays behind its zero byte. The manifest has to record that
    // rest too, or packing could not restore the field.
    WriteFile(hog, HogBuilder(HogNameFields::OneHeaderReused)
                       .Entry("LONGNAME1.RDL", "one")
                       .Entry("sub\\A.RDL", "two")
                       .Entry("#B.RDL", "three")
                       .Bytes());
    const std::string x = dir.File("x");

    const CliRun run = RunCli({"hog", "extract", hog, "-C", x});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Extracted 3 members of " + hog + " into " + x + "\n");
    EXPECT_EQ(ReadText(x + "/LONGNAME1.RDL"), "one");
    EXPECT_EQ(ReadText(x + "/sub/A.RDL"), "two");
    EXPECT_EQ(ReadText(x + "/#B.RDL"), "three");
    // The third field shows how the rests pile up. LONGNAME1.RDL fills all 13 bytes; sub\A.RDL and
    // its zero cover the first 10 and leave RDL; #B.RDL and its zero cover 7 and leave DL, a zero
    // and RDL. The backslash is written as \x5C, and the leading # as \x23 because a line that
    // starts with # is a comment.
    EXPECT_EQ(ReadText(x + "/quorvel-hog-manifest.txt"),
              "# The members of " + hog +
                  " in archive order, one name field a line\nLONGNAME1.RDL\n"
                  "sub\\x5CA.RDL\\x00RDL\n\\x23B.RDL\\x00DL\\x00RDL\n");

    // Members named, in archive order whatever the order given; names without regard to case.
    const std::string y = dir.File("y");
    ASSERT_EQ(RunCli({"hog", "extract", hog, "@2", "longname1.rdl", "-C", y}).status, 0);
    // The first line names the archive and so is the same in both folders. The field of #B.RDL
    // keeps its rest from sub\A.RDL although that member was not chosen: fields are copied from
    // the archive, not built anew from the names.
    EXPECT_EQ(Lines(ReadText(y + "/quorvel-hog-manifest.txt")),
              (std::vector<std::string>{Lines(ReadText(x + "/quorvel-hog-manifest.txt"))[0],
                                        "LONGNAME1.RDL", "\\x23B.RDL\\x00DL\\x00RDL"}));
    // Member 1 was not asked for, so its directory must not be made either.
    EXPECT_FALSE(std::filesystem::exists(y + "/sub"));
}

TEST(CliHogExtract, RefusesBeforeWritingAnything) {
    const TempDir dir;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> archive;
        std::vector<std::string> members;
        // The text starts with "m.hog" because the check passes it through dir.File, which puts
        // the folder in front of it.
        std::string fault; // after "quorvel-cli: "
    };
    // Needed before the table, since some of the expected messages contain this path.
    const std::string x = dir.File("x");
    // In several cases a harmless member comes before the bad one. If members were checked only as
    // they are written, that first file would already be on disk when the refusal comes.
    const Case cases[] = {
        {"a name that climbs out",
         HogBuilder().Entry("A.RDL", "a").Entry("..\\B.RDL", "b").Bytes(),
         {},
         "m.hog: member ..\\x5CB.RDL would lie outside " + x},
        {"a name of no file",
         HogBuilder().Entry("A.RDL", "a").Entry("SUB\\", "").Bytes(),
         {},
         "m.hog: member SUB\\x5C names no file"},
        {"an absolute name",
         HogBuilder().Entry("/tmp/B.RDL", "b").Bytes(),
         {},
         "m.hog: member /tmp/B.RDL would lie outside " + x},
        {"two members of one name",
         HogBuilder().Entry("A.RDL", "1").Entry("A.RDL", "2").Bytes(),
         {},
         "m.hog: two members are named A.RDL, whose files would overwrite each other; "
         "extract each by its @POSITION into a folder of its own"},
        // Different names of one file, and a file where a directory must be: a member would be
        // lost, or the extraction would stop half-way.
        {"two names of one file",
         HogBuilder().Entry("d\\x.txt", "first").Entry("d/x.txt", "second").Bytes(),
         {},
         "m.hog: members d\\x5Cx.txt (@0) and d/x.txt (@1) would both be written as d/x.txt; "
         "extract each by its @POSITION into a folder of its own"},
        {"a name with a dot element",
         HogBuilder().Entry("x", "1").Entry("A.RDL", "2").Entry("./x", "3").Bytes(),
         {},
         "m.hog: members x (@0) and ./x (@2) would both be written as x; "
         "extract each by its @POSITION into a folder of its own"},
        {"a file where a directory must be",
         HogBuilder().Entry("a", "1").Entry("a\\b", "2").Bytes(),
         {},
         "m.hog: member a (@0) would be a file where member a\\x5Cb (@1) needs a directory; "
         "extract each by its @POSITION into a folder of its own"},
        {"a member not there",
         HogBuilder().Entry("A.RDL", "1").Bytes(),
         {"B.RDL"},
         "m.hog: no member B.RDL"},
        {"a name that fits two members",
         HogBuilder().Entry("A.RDL", "1").Entry("a.rdl", "2").Bytes(),
         {"A.rdl"},
         "m.hog: A.rdl names 2 members (@0, @1); name one by its position"},
        {"a position past the end",
         HogBuilder().Entry("A.RDL", "1").Bytes(),
         {"@1"},
         "m.hog: no member at position 1 (the archive has 1 members)"},
    };
    // The cases share one folder and none of them may create x, so anything a case writes there
    // also fails the cases after it.
    for (const Case& c : cases) {
        const std::string hog = dir.File("m.hog");
        WriteFile(hog, c.archive);
        std::vector<std::string> args = {"hog", "extract", hog};
        args.insert(args.end(), c.members.begin(), c.members.end());
        args.insert(args.end(), {"-C", x});
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 1) << c.what;
        // For the first case this gives the path of m.hog followed by ": member ..\x5CB.RDL would
        // lie outside" and the path of x.
        EXPECT_EQ(run.err, "quorvel-cli: " + dir.File(c.fault) + "\n") << c.what;
        EXPECT_FALSE(std::filesystem::exists(x)) << c.what;
        // This is where ..\B.RDL would land when taken from x, one level up.
        EXPECT_FALSE(std::filesystem::exists(dir.File("B.RDL"))) << c.what;
    }
}

TEST(CliHogExtract, NeverWritesThroughALinkOrOverAFileUnlessForced) {
    const TempDir dir;
    const TempDir elsewhere;
    const std::string hog = dir.File("m.hog");
    // A.RDL comes first in the archive, so its content shows whether writing began before the
    // trouble with the second member was found.
    WriteFile(hog, HogBuilder().Entry("A.RDL", "new").Entry("sub\\B.RDL", "b").Bytes());
    const std::string x = dir.File("x");
    std::filesystem::create_directory(x);
    WriteFile(x + "/A.RDL", std::string_view("old"));

    const CliRun kept = RunCli({"hog", "extract", hog, "-C", x});
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err, "quorvel-cli: " + x + "/A.RDL: File exists (use --force to overwrite)\n");
    EXPECT_EQ(ReadText(x + "/A.RDL"), "old");
    // The refusal comes before any directory is made, not only before the existing file is
    // touched.
    EXPECT_FALSE(std::filesystem::exists(x + "/sub"));

    std::filesystem::create_directory_symlink(elsewhere.Path(), x + "/sub");
    // --force allows replacing files, but not passing through a link: sub now leads to another
    // folder, and B.RDL would be written there.
    const CliRun linked = RunCli({"hog", "extract", "--force", hog, "-C", x});
    EXPECT_EQ(linked.status, 1);
    EXPECT_EQ(linked.err, "quorvel-cli: " + hog +
                              ": member sub\\x5CB.RDL would be reached "
                              "through a symbolic link in " +
                              x + "\n");
    EXPECT_TRUE(elsewhere.Entries().empty());
    // A.RDL could be replaced under --force, yet it stays, because one refused member stops the
    // whole extraction.
    EXPECT_EQ(ReadText(x + "/A.RDL"), "old");

    std::filesystem::remove(x + "/sub");
    std::filesystem::create_directory(x + "/sub");
    // The target does not exist, so a test that follows the link would find no file in the way,
    // and opening it for writing would create B.RDL in the other folder.
    std::filesystem::create_symlink(elsewhere.File("B.RDL"), x + "/sub/B.RDL");
    const CliRun fileLink = RunCli({"hog", "extract", "--force", hog, "-C", x});
    EXPECT_EQ(fileLink.status, 1);
    // Here the file itself is the link, so the message gives its path; for the linked directory it
    // names the archive and the member.
    EXPECT_EQ(fileLink.err, "quorvel-cli: " + x +
                                "/sub/B.RDL: is a symbolic link; nothing is read or written "
                                "through it\n");
    EXPECT_TRUE(elsewhere.Entries().empty());
    EXPECT_EQ(ReadText(x + "/A.RDL"), "old");

    // A file where a directory must be stops the writing as surely as a link.
    std::filesystem::remove_all(x + "/sub");
    WriteFile(x + "/sub", std::string_view("a file"));
    const CliRun inTheWay = RunCli({"hog", "extract", "--force", hog, "-C", x});
    EXPECT_EQ(inTheWay.status, 1);
    EXPECT_EQ(inTheWay.err, "quorvel-cli: " + x +
                                "/sub: Not a directory (member sub\\x5CB.RDL needs one there)\n");
    EXPECT_EQ(ReadText(x + "/A.RDL"), "old");

    // With the obstacle gone the same command succeeds, which shows that the refusals above came
    // from what stood in the way and not from the archive.
    std::filesystem::remove(x + "/sub");
    ASSERT_EQ(RunCli({"hog", "extract", "--force", hog, "-C", x}).status, 0);
    EXPECT_EQ(ReadText(x + "/A.RDL"), "new");
    EXPECT_EQ(ReadText(x + "/sub/B.RDL"), "b");
}

TEST(CliHogPack, PacksTheFilesGivenInTheirOrderWithTheirNames) {
    const TempDir dir;
    WriteFile(dir.File("Second.rdl"), std::string_view("22"));
    std::filesystem::create_directory(dir.File("d"));
    WriteFile(dir.File("d/FIRST.RDL"), std::string_view("1"));
    WriteFile(dir.File("ABCDEFGHI.RDL"), std::string_view(""));
    const std::string out = dir.File("out.hog");

    // The order is neither alphabetical nor that of creation, so only the order of the arguments
    // can give the expected archive. d/FIRST.RDL loses its directory, Second.rdl keeps its small
    // letters, and ABCDEFGHI.RDL fills the 13 bytes with no room for a closing zero.
    const CliRun run = RunCli({"hog", "pack", "-o", out, dir.File("Second.rdl"),
                               dir.File("d/FIRST.RDL"), dir.File("ABCDEFGHI.RDL")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Packed 3 members into " + out + "\n");
    EXPECT_EQ(ReadFile(out), HogBuilder()
                                 .Entry("Second.rdl", "22")
                                 .Entry("FIRST.RDL", "1")
                                 .Entry("ABCDEFGHI.RDL", "")
                                 .Bytes());
}

TEST(CliHogPack, RefusesAndLeavesTheOldArchive) {
    const TempDir dir;
    WriteFile(dir.File("A.RDL"), std::string_view("a"));
    // One letter too many: 10 + 4 = 14 bytes for a field of 13.
    WriteFile(dir.File("ABCDEFGHIJ.RDL"), std::string_view("long"));
    std::filesystem::create_directory(dir.File("d"));
    WriteFile(dir.File("d/A.RDL"), std::string_view("again"));
    const std::string out = dir.File("out.hog");
    // This text is no archive at all, so any write to the output shows at once, even one that
    // would produce a valid archive.
    WriteFile(out, std::string_view("old archive"));
    std::filesystem::create_directory(dir.File("x"));
    WriteFile(dir.File("x/A.RDL"), std::string_view("a"));
    // An escape takes exactly two hex digits, so \x5CA.RDL reads as a backslash followed by A.RDL.
    // The name then climbs out of x, and pack must refuse to read a file from there.
    WriteFile(dir.File("x/quorvel-hog-manifest.txt"),
              std::string_view("# members\nA.RDL\n..\\x5CA.RDL\n"));
    std::filesystem::create_directory(dir.File("y"));
    // The second line ends after one hex digit, and the message has to point to that line.
    WriteFile(dir.File("y/quorvel-hog-manifest.txt"), std::string_view("A.RDL\nBAD\\x4\n"));

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // A.RDL comes first in each list of files and is fit to pack, so the fault is met only at the
    // second file. The two folders given with --from fail in their manifests instead.
    const Case cases[] = {
        {{dir.File("A.RDL"), dir.File("ABCDEFGHIJ.RDL")},
         dir.File("ABCDEFGHIJ.RDL") +
             ": the name ABCDEFGHIJ.RDL does not fit the 13-byte name field"},
        {{dir.File("A.RDL"), dir.File("d/A.RDL")},
         dir.File("d/A.RDL") + ": a member named A.RDL is given already; member names must differ"},
        {{dir.File("A.RDL"), dir.File("missing.rdl")},
         dir.File("missing.rdl") + ": File not found"},
        {{dir.File("A.RDL"), out}, out + ": is one of the files packed; it is not overwritten"},
        {{dir.File("A.RDL"), dir.File("d")}, dir.File("d") + ": File access denied"},
        {{"--from", dir.File("x")},
         dir.File("x/quorvel-hog-manifest.txt") + ": member ..\\x5CA.RDL would lie outside " +
             dir.File("x")},
        {{"--from", dir.File("y")},
         dir.File("y/quorvel-hog-manifest.txt") + ": line 2: bad escape (a byte is written \\xHH)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"hog", "pack", "-o", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 1) << c.err;
        EXPECT_EQ(run.err, "quorvel-cli: " + c.err + "\n");
        // The output is the same file for all cases, so damage done by one of them would show in
        // the next as well.
        EXPECT_EQ(ReadText(out), "old archive");
    }
}

TEST(CliHogEdit, ChangesOneMemberAndKeepsTheOthersByteForByte) {
    const TempDir dir;
    const std::string hog = dir.File("m.hog");
    // The reused header leaves old bytes behind the short names, so a command that rebuilt the
    // fields from the names would change members it was not asked to touch.
    const auto original = HogBuilder(HogNameFields::OneHeaderReused)
                              .Entry("LONGNAME1.RDL", "one")
                              .Entry("A.RDL", "two")
                              .Entry("B.RDL", "three");
    WriteFile(hog, original.Bytes());
    WriteFile(dir.File("NEW.TXB"), std::string_view("briefing"));
    WriteFile(dir.File("data"), std::string_view("2!"));

    CliRun run = RunCli({"hog", "add", hog, dir.File("NEW.TXB")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Added NEW.TXB as @3; " + hog + " written\n");
    std::vector<std::uint8_t> expected = original.Bytes();
    const auto added = HogBuilder().Entry("NEW.TXB", "briefing").Bytes();
    // The new member is taken from an archive of its own, without the 3 bytes of signature, and
    // goes after the last member: adding moves nothing that was there.
    expected.insert(expected.end(), added.begin() + 3, added.end());
    EXPECT_EQ(ReadFile(hog), expected);

    // The replaced member keeps its name field, tail and all.
    run = RunCli({"hog", "replace", hog, "a.rdl", dir.File("data"), "-o", dir.File("r.hog")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Replaced A.RDL (@1); " + dir.File("r.hog") + " written\n");
    // Building the archive again with the new content gives the expected name fields, because the
    // rests depend on the names before a member and not on any data.
    std::vector<std::uint8_t> replaced = HogBuilder(HogNameFields::OneHeaderReused)
                                             .Entry("LONGNAME1.RDL", "one")
                                             .Entry("A.RDL", "2!")
                                             .Entry("B.RDL", "three")
                                             .Bytes();
    replaced.insert(replaced.end(), added.begin() + 3, added.end());
    EXPECT_EQ(ReadFile(dir.File("r.hog")), replaced);
    // With -o the result goes to the other file, and the archive itself stays as the add left it.
    EXPECT_EQ(ReadFile(hog), expected);

    run = RunCli({"hog", "remove", hog, "@0"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Removed LONGNAME1.RDL (@0); " + hog + " written\n");
    std::vector<std::uint8_t> removed = expected;
    // The cut starts behind the signature and takes the 17-byte header and the 3 bytes of "one".
    // A.RDL is now first and still has ME1.RDL behind its zero, left from the name that is gone.
    removed.erase(removed.begin() + 3, removed.begin() + 3 + 17 + 3);
    EXPECT_EQ(ReadFile(hog), removed);

    // NEW.TXB was added as @3 and moved to @2 when the first member was removed; the message gives
    // the position it has now.
    const CliRun again = RunCli({"hog", "add", hog, dir.File("NEW.TXB")});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "quorvel-cli: " + hog +
                             ": has a member NEW.TXB already (@2); hog replace changes it\n");
    EXPECT_EQ(ReadFile(hog), removed);
}

// -o naming the file that goes into the archive would turn that file into the archive.
TEST(CliHogEdit, NeverWritesTheArchiveOverTheFileItTakes) {
    const TempDir dir;
    const std::string hog = dir.File("m.hog");
    WriteFile(hog, HogBuilder().Entry("A.RDL", "a").Bytes());
    const std::string file = dir.File("X.RDL");
    WriteFile(file, std::string_view("level"));
    // Each command reads X.RDL and is told to write its result to the same path; both must notice
    // this before the output is opened.
    const std::vector<std::string> commands[] = {
        {"hog", "add", hog, file, "-o", file},
        {"hog", "replace", hog, "@0", file, "-o", file},
    };
    for (const std::vector<std::string>& args : commands) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 1) << args[1];
        EXPECT_EQ(run.err,
                  "quorvel-cli: " + file + ": is one of the files packed; it is not overwritten\n");
        // The content is checked too, since an error given after the file was emptied would still
        // have lost the level.
        EXPECT_EQ(ReadText(file), "level");
    }
}

TEST(CliHogUsage, EachCommandHasItsHelpAndItsUsageLine) {
    for (const char* command : {"list", "extract", "pack", "add", "remove", "replace"}) {
        const CliRun help = RunCli({"hog", command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.starts_with(std::string("Usage: quorvel-cli hog ") + command))
            << help.out;
        EXPECT_EQ(RunCli({"help", "hog", command}).out, help.out);
        const CliRun bare = RunCli({"hog", command});
        // Status 2 stands for a command line that makes no sense, while the refusals in the other
        // tests give 1.
        EXPECT_EQ(bare.status, 2) << command;
        // Only the last line is compared, because the line before it depends on what the command
        // misses.
        EXPECT_EQ(bare.ErrLines().back(), std::string("Try 'quorvel-cli hog ") + command +
                                              " --help' for more information.");
    }
    EXPECT_TRUE(RunCli({"hog", "--help"}).out.starts_with("Usage: quorvel-cli hog COMMAND"));
    EXPECT_EQ(RunCli({"help", "hog"}).out, RunCli({"hog", "--help"}).out);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The files and folders named here need not exist: the arguments are judged first, and the
    // expected messages speak only of them. An error in the choice of command points to the help
    // of hog, one in a command's arguments to the help of that command.
    const Case cases[] = {
        {{"hog"},
         "quorvel-cli: missing hog command\nTry 'quorvel-cli hog --help' for more "
         "information.\n"},
        {{"hog", "split"},
         "quorvel-cli: unknown hog command 'split'\nTry 'quorvel-cli hog "
         "--help' for more information.\n"},
        {{"hog", "pack", "-o", "x.hog", "a", "--from", "d"},
         "quorvel-cli: give either FILE... or --from DIR\nTry 'quorvel-cli hog pack --help' for "
         "more information.\n"},
        {{"hog", "extract", "x.hog"},
         "quorvel-cli: missing -C DIR\nTry 'quorvel-cli hog extract "
         "--help' for more information.\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
    }
}

} // namespace
} // namespace quorvel::cli::test
