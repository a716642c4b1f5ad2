// SPDX-License-Identifier: GPL-3.0-or-later
// export-all and import-all against kills, a full disk, a second run and planted links: every
// file that was there before stays as it was or is replaced by a complete new one, a new folder
// appears only complete, and nothing outside the folder is written.

#include "testkit/ChildProcess.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <chrono>
#include <csignal>
#include <sys/stat.h>

namespace quorvel::cli::test {
namespace {

namespace fs = std::filesystem;
using quorvel::testing::ChildProcess;
using quorvel::testing::ProcessOptions;
using Files = std::map<std::string, std::vector<std::uint8_t>>;

constexpr int SoundCount = 300;
const std::vector<std::uint8_t> Old = {'o', 'l', 'd'};
const std::vector<std::uint8_t> Notes = {'m', 'i', 'n', 'e'};

// The test resource file with 300 sounds of 64 kB more: an export long enough to be caught at
// several points.
struct BigExport : CliWorkspace {
    Files reference; // what a complete export writes, by file name

    BigExport() {
        quorvel::testing::PigBuilder big = TestPig();
        for (int i = 0; i < SoundCount; ++i) {
            big.sounds.push_back(quorvel::testing::Sound(
                "s" + std::to_string(i), quorvel::testing::PatternBody(1 << 16, std::uint8_t(i))));
        }
        WriteFile(pig, big.Build());
        const std::string complete = dir.File("complete");
        EXPECT_EQ(Run({"export-all", pig, complete}).status, 0);
        reference = ByName(complete);
        fs::remove_all(complete);
    }

    ChildProcess Start(const std::vector<std::string>& args, ProcessOptions options = {}) const {
        std::vector<std::string> argv = {QUORVEL_CLI, "--data", data, "--quiet"};
        argv.insert(argv.end(), args.begin(), args.end());
        options.outputFile = "/dev/null";
        return ChildProcess::Program(argv, options);
    }

    // A folder holding an old version of every file of the export, and a file of the user's.
    std::string OldFolder(const std::string& name) const {
        const std::string folder = dir.File(name);
        fs::create_directory(folder);
        for (const auto& [file, bytes] : reference) {
            WriteFile(folder + "/" + file, Old);
        }
        WriteFile(folder + "/notes.txt", Notes);
        return folder;
    }

    // Every file of an old folder after an export that may have stopped anywhere: as it was, or
    // as the export writes it; hidden leftovers of a killed save aside.
    void ExpectOldOrComplete(const std::string& folder) const {
        for (const auto& [file, bytes] : ByName(folder)) {
            if (file == "notes.txt") {
                EXPECT_EQ(bytes, Notes);
            } else if (!file.starts_with(".")) {
                ASSERT_TRUE(reference.contains(file)) << file;
                EXPECT_TRUE(bytes == Old || bytes == reference.at(file)) << file << " mixed";
            }
        }
        EXPECT_EQ(ByName(folder).size() - Hidden(folder).size(), reference.size() + 1);
    }

    static Files ByName(const std::string& folder) {
        Files files;
        for (const auto& [path, bytes] : Snapshot(folder)) {
            files[fs::path(path).filename().string()] = bytes;
        }
        return files;
    }

    static std::vector<std::string> Hidden(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with(".")) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    // The files in the hidden folder that a run into the new folder `name` writes (0 before it
    // exists), leaving out the folders of the runs killed before.
    std::size_t FilesInTemporary(const std::string& name,
                                 const std::vector<std::string>& killed = {}) const {
        for (const std::string& entry : TemporaryFolders(name)) {
            if (std::find(killed.begin(), killed.end(), entry) == killed.end()) {
                std::error_code error;
                const auto files = fs::directory_iterator(dir.File(entry), error);
                return error ? 0
                             : static_cast<std::size_t>(
                                   std::distance(files, fs::directory_iterator()));
            }
        }
        return 0;
    }

    std::vector<std::string> TemporaryFolders(const std::string& name) const {
        std::vector<std::string> folders;
        for (const std::string& entry : dir.Entries()) {
            if (entry.starts_with("." + name + ".quorvel-new.")) {
                folders.push_back(entry);
            }
        }
        return folders;
    }
};

// True once the export has written the file of sound `i` (the sounds are written in order).
bool Replaced(const std::string& folder, int i) {
    struct stat info {};
    return ::stat((folder + "/s" + std::to_string(i) + ".wav").c_str(), &info) == 0 &&
           info.st_size != static_cast<off_t>(Old.size());
}

TEST(ExportSafety, KillNineLeavesNoHalfFolderAndNoFileMixed) {
    const BigExport ws;
    const std::string art = ws.dir.File("art");
    const std::string old = ws.OldFolder("old");
    for (const int point : {0, 1, 60, 250}) {
        const std::vector<std::string> killed = ws.TemporaryFolders("art");
        ChildProcess fresh = ws.Start({"export-all", ws.pig, art});
        fresh.WaitUntil([&] { return ws.FilesInTemporary("art", killed) > std::size_t(point); },
                        std::chrono::seconds(30));
        fresh.Signal(SIGKILL);
        EXPECT_EQ(fresh.Wait().signal, SIGKILL) << "ended before the kill at " << point;
        EXPECT_FALSE(fs::exists(art)) << "killed after " << point << " files";

        ChildProcess forced = ws.Start({"export-all", "--force", ws.pig, old});
        forced.WaitUntil([&] { return Replaced(old, point); }, std::chrono::seconds(30));
        forced.Signal(SIGKILL);
        EXPECT_EQ(forced.Wait().signal, SIGKILL) << "ended before the kill at " << point;
        ws.ExpectOldOrComplete(old);
    }
    // The hidden folders of the killed runs neither stop the next one nor become the folder.
    EXPECT_FALSE(ws.TemporaryFolders("art").empty());
    const CliRun again = ws.Run({"export-all", ws.pig, art});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(BigExport::ByName(art), ws.reference);
    const CliRun forced = ws.Run({"export-all", "--force", ws.pig, old});
    EXPECT_EQ(forced.status, 0) << forced.err;
    Files expected = ws.reference;
    expected["notes.txt"] = Notes;
    Files after = BigExport::ByName(old);
    std::erase_if(after, [](const auto& file) { return file.first.starts_with("."); });
    EXPECT_EQ(after, expected);
}

TEST(ExportSafety, FullDiskKeepsEveryFileThatWasThere) {
    const BigExport ws;
    const std::string art = ws.dir.File("art");
    const std::string old = ws.OldFolder("old");
    // Room for the bitmaps, not for a sound's file of 64 kB.
    const ProcessOptions full{.fileSizeLimit = 32 << 10};
    const auto fresh = ws.Start({"export-all", ws.pig, art}, full).Wait();
    EXPECT_EQ(fresh.status, 1);
    EXPECT_EQ(fresh.err, "quorvel-cli: " + art + "/s0.wav: Disk full\n");
    EXPECT_EQ(ws.dir.Entries().size(), 3u) << "no folder, no hidden one: data, pig, old";

    const auto forced = ws.Start({"export-all", "--force", ws.pig, old}, full).Wait();
    EXPECT_EQ(forced.status, 1);
    EXPECT_EQ(forced.err, "quorvel-cli: " + old + "/s0.wav: Disk full\n");
    ws.ExpectOldOrComplete(old);
    EXPECT_TRUE(BigExport::Hidden(old).empty()) << "no temporary file left";
    EXPECT_EQ(BigExport::ByName(old).at("s0.wav"), Old);
}

// A run that meets another at work in its folder is refused and changes nothing; two runs into
// one new folder leave one of them whole, and the other says so.
TEST(ExportSafety, SecondRunIsRefusedAndFoldersNeverMix) {
    const BigExport ws;
    const std::string old = ws.OldFolder("old");
    ChildProcess first = ws.Start({"export-all", "--force", ws.pig, old});
    ASSERT_TRUE(first.WaitUntil([&] { return Replaced(old, 0); }, std::chrono::seconds(30)));
    ASSERT_TRUE(first.Pause());
    const std::string busy =
        "quorvel-cli: " + old + ": In use by another export-all or import-all\n";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"export-all", "--force", ws.pig, old},
             {"export-all", ws.pig, old},
             {"import-all", ws.pig, old, "-o", ws.dir.File("new.pig")}}) {
        const CliRun second = ws.Run(args);
        EXPECT_EQ(second.status, 1) << args[0];
        EXPECT_EQ(second.err, busy);
    }
    first.Signal(SIGCONT);
    EXPECT_EQ(first.Wait().status, 0);
    EXPECT_FALSE(fs::exists(ws.dir.File("new.pig")));
    Files expected = ws.reference;
    expected["notes.txt"] = Notes;
    EXPECT_EQ(BigExport::ByName(old), expected);

    // The later run's folder, from another resource file, takes the name first.
    const std::string art = ws.dir.File("art");
    ChildProcess slow = ws.Start({"export-all", ws.pig, art});
    ASSERT_TRUE(
        slow.WaitUntil([&] { return ws.FilesInTemporary("art") > 10; }, std::chrono::seconds(30)));
    ASSERT_TRUE(slow.Pause());
    const std::string small = ws.dir.File("small.pig");
    WriteFile(small, TestPig().Build());
    ASSERT_EQ(ws.Run({"export-all", small, art}).status, 0);
    const Files theirs = BigExport::ByName(art);
    slow.Signal(SIGCONT);
    const auto lost = slow.Wait();
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err, "quorvel-cli: " + art +
                            ": File exists (made by another program meanwhile; nothing was "
                            "written to it)\n");
    EXPECT_EQ(BigExport::ByName(art), theirs);
    EXPECT_EQ(theirs.size(), 8u);
    EXPECT_TRUE(ws.TemporaryFolders("art").empty()) << "the temporary folder removed";
}

TEST(ExportSafety, PlantedLinksAreRefusedAndNothingOutsideIsWritten) {
    const CliWorkspace ws;
    const std::string out = ws.dir.File("ex");
    ASSERT_EQ(ws.Run({"export-all", ws.pig, out}).status, 0);
    WriteFile(ws.dir.File("victim.txt"), Notes);
    for (const char* name : {"comp.bmp", "quorvel-manifest.tsv"}) {
        fs::remove(out + "/" + name);
        fs::create_symlink("../victim.txt", out + "/" + name);
        const auto before = Snapshot(ws.dir.Path());
        const CliRun run = ws.Run({"export-all", "--force", ws.pig, out});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "quorvel-cli: " + out + "/" + name +
                               ": Is a symbolic link (not written through; remove it to write "
                               "the file here)\n");
        EXPECT_EQ(Snapshot(ws.dir.Path()), before) << "nothing written before the refusal";
        EXPECT_TRUE(fs::is_symlink(out + "/" + name));
        fs::remove(out + "/" + name);
    }
    EXPECT_EQ(ReadFile(ws.dir.File("victim.txt")), Notes);
    // Without the links the forced export goes through.
    EXPECT_EQ(ws.Run({"export-all", "--force", ws.pig, out}).status, 0);
}

} // namespace
} // namespace quorvel::cli::test
