// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/DosFiles.h"

#include "doslayer/Console.h"
#include "doslayer/ErrorCode.h"
#include "doslayer/TranscriptScreen.h"
#include "testkit/FileSizeLimit.h"
#include "testkit/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace doslayer = quorvel::doslayer;

using doslayer::DosFiles;
using doslayer::ReadStatus;
using quorvel::testing::ReadText;
using quorvel::testing::TempDir;
using quorvel::testing::WriteFile;

// Drives DOS-style file calls on real files and checks the handles, the bytes left on disk and the
// DOS error numbers. Apart from the errno table, the tests first make a scratch directory in which
// relative names are resolved, and then a DosFiles. A refused open or create returns no handle and
// leaves its reason in LastDosError, which is read before another call can change it. A DosFiles
// also remembers its open files and the names in directories, so earlier calls in a test affect
// later ones.
TEST(DosErrorFromErrno, MapsOntoDosNumbers) {
    // Several errno values may share a DOS number: EACCES and EISDIR both give 5.
    const std::pair<int, int> table[] = {{ENOENT, 2},  {ENOTDIR, 3},   {EMFILE, 4},  {EACCES, 5},
                                         {EISDIR, 5},  {EBADF, 6},     {ENOMEM, 8},  {EROFS, 19},
                                         {ENOSPC, 39}, {EEXIST, 0x50}, {ESPIPE, 25}, {EIO, 31},
                                         {EINVAL, 1}};
    for (const auto& [errnoValue, dos] : table) {
        EXPECT_EQ(doslayer::DosErrorFromErrno(errnoValue), dos) << errnoValue;
    }
}

// Shows the error through a real console and returns the transcript. ConsoleFinish has to come
// before the text is taken, since a line that no LF has left is not written until then.
std::string ErrorCodeText(const DosFiles& files) {
    std::ostringstream out;
    doslayer::TranscriptScreen screen(out);
    doslayer::ConsoleState console;
    doslayer::ConsoleInit(console, screen);
    doslayer::ShowErrorCode(console, files);
    doslayer::ConsoleFinish(console);
    return out.str();
}

TEST(OpenDosFile, FailuresGiveDosErrors) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directory("dir");
    DosFiles files;
    EXPECT_FALSE(files.OpenDosFile("missing.msn", doslayer::OpenReadDenyNone));
    EXPECT_EQ(ErrorCodeText(files), "Error code: 2\n");
    // POSIX reports ENOENT for a missing directory as for a missing file, and the table above
    // turns that into 2. DosFiles has to tell the two apart to give 3 here.
    EXPECT_FALSE(files.OpenDosFile("nodir\\missing.msn", doslayer::OpenReadDenyNone));
    EXPECT_EQ(files.LastDosError(), 3);
    // POSIX lets a directory be opened for reading, so this refusal cannot be left to the system
    // call alone.
    EXPECT_FALSE(files.OpenDosFile("dir", doslayer::OpenReadDenyNone));
    EXPECT_EQ(files.LastDosError(), 5);
    // The largest 16-bit value must be shown unsigned, not as -1.
    files.SetLastDosError(65535);
    EXPECT_EQ(ErrorCodeText(files), "Error code: 65535\n");
}

TEST(OpenDosFile, MatchesEachPathElementWithoutCase) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directories("Levels/Sub");
    WriteFile("Levels/Sub/Level01.rdl", "data");
    DosFiles files;
    // Both separators are accepted in one path, and each element is matched on its own: LEVELS to
    // Levels, sub to Sub, LEVEL01.RDL to Level01.rdl.
    const auto handle = files.OpenDosFile("LEVELS\\sub/LEVEL01.RDL", doslayer::OpenReadDenyNone);
    ASSERT_TRUE(handle);
    std::uint8_t buffer[8];
    // The buffer has room for eight bytes; the count tells that the file held four.
    EXPECT_EQ(files.ReadBlock(*handle, buffer).count, 4u);
    // A name to create that matches nothing keeps its own spelling; its directories are matched.
    const auto created = files.CreateOrTruncateFile("levels\\SUB\\NEW.RDL", 0);
    ASSERT_TRUE(created);
    EXPECT_TRUE(std::filesystem::exists("Levels/Sub/NEW.RDL"));
}

// DOS has one file for names that differ only in case: creating under another spelling empties
// the existing file, which keeps its name, and no second file appears beside it.
TEST(DosFiles, CreatingMatchesAnExistingNameWithoutCase) {
    // One way to create a file. They all use the spelling SUB\A.RDL against an existing sub/a.rdl.
    struct Case {
        const char* what;
        std::function<std::optional<doslayer::DosHandle>(DosFiles&)> create;
    };
    const Case cases[] = {
        {"create or truncate", [](DosFiles& f) { return f.CreateOrTruncateFile("SUB\\A.RDL", 0); }},
        {"refusing links",
         [](DosFiles& f) {
             return f.CreateOrTruncateFile("SUB\\A.RDL", doslayer::RefuseLinkedFile);
         }},
        {"below the current directory",
         [](DosFiles& f) {
             return f.CreateOrTruncateFile("SUB\\A.RDL", doslayer::StayBelowCurrentDirectory);
         }},
        {"open or create",
         [](DosFiles& f) {
             return f.OpenOrCreateFile("SUB\\A.RDL",
                                       doslayer::CreateIfMissing | doslayer::RecreateIfExisting,
                                       doslayer::OpenReadWriteDenyAll);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round gets a new directory, so that no case meets the file its predecessor wrote.
        const TempDir scratch(TempDir::Current);
        std::filesystem::create_directory("sub");
        WriteFile("sub/a.rdl", "old");
        DosFiles files;
        const auto handle = c.create(files);
        ASSERT_TRUE(handle);
        EXPECT_TRUE(files.WriteBlock(*handle, "new").complete);
        files.CloseFile(*handle);
        EXPECT_EQ(ReadText("sub/a.rdl"), "new");
        std::vector<std::string> names;
        // The listing is what shows a missed match: on a file system that respects case, A.RDL
        // would then stand beside a.rdl.
        for (const auto& entry : std::filesystem::directory_iterator("sub")) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"a.rdl"});
    }
}

// The directory's names are read once and kept while the directory is unchanged: the files the
// run creates are in them at once, and a file another program adds later is seen.
TEST(DosFiles, NamesOfADirectoryStayCurrent) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directory("sub");
    DosFiles files;
    // The second spelling must find the ONE.RDL that the first has just made, although the
    // directory's names were already read before it existed.
    for (const char* name : {"SUB\\ONE.RDL", "sub\\one.rdl"}) {
        const auto handle = files.CreateOrTruncateFile(name, doslayer::StayBelowCurrentDirectory);
        ASSERT_TRUE(handle);
        files.CloseFile(*handle);
    }
    // File times of a directory move in clock ticks of a few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Written without DosFiles, so the names it has kept do not include this file.
    WriteFile("sub/two.rdl", "old");
    const auto handle =
        files.CreateOrTruncateFile("SUB\\TWO.RDL", doslayer::StayBelowCurrentDirectory);
    ASSERT_TRUE(handle);
    files.CloseFile(*handle);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("sub")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ONE.RDL", "two.rdl"}));
    // Empty because the create matched two.rdl and truncated it.
    EXPECT_EQ(ReadText("sub/two.rdl"), "");
}

// A name the kept listing does not hold is created as a new file; an entry of that name that
// appeared without moving the directory's time (within one clock tick) is found all the same: a
// file is emptied, a link is refused and its target keeps its bytes.
TEST(DosFiles, ANameThatAppearsUnseenIsStillAnExistingOne) {
    const TempDir scratch(TempDir::Current);
    WriteFile("target", "target's bytes");
    DosFiles files;
    // This first create makes DosFiles read the directory's names, so that there is a kept listing
    // for the later entries to be absent from.
    auto handle = files.CreateOrTruncateFile("FIRST.RDL", doslayer::StayBelowCurrentDirectory);
    ASSERT_TRUE(handle);
    files.CloseFile(*handle);
    struct stat seen {};
    // Taken after FIRST.RDL was made, so putting these times back makes the directory look
    // unchanged since then.
    ASSERT_EQ(stat(".", &seen), 0);
    // Adding an entry moves the directory's modification time. Setting it back afterwards removes
    // the sign by which a kept listing is found to be out of date.
    const auto appearUnseen = [&](const std::function<void()>& make) {
        make();
        // utimensat expects the access time first and the modification time second.
        const timespec times[2] = {seen.st_atim, seen.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, ".", times, 0), 0);
    };
    appearUnseen([] { WriteFile("FILE.RDL", "old"); });
    appearUnseen([] { std::filesystem::create_symlink("target", "LINK.RDL"); });
    // The kept names say that this file does not exist, so the create itself has to discover it on
    // disk.
    handle = files.CreateOrTruncateFile("FILE.RDL", doslayer::StayBelowCurrentDirectory);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(files.WriteBlock(*handle, "new").complete);
    files.CloseFile(*handle);
    EXPECT_EQ(ReadText("FILE.RDL"), "new");
    EXPECT_FALSE(files.CreateOrTruncateFile("LINK.RDL", doslayer::StayBelowCurrentDirectory));
    EXPECT_EQ(files.LastDosError(), 5);
    EXPECT_EQ(ReadText("target"), "target's bytes");
}

TEST(OpenOrCreateFile, FollowsItsFlags) {
    const TempDir scratch(TempDir::Current);
    DosFiles files;
    // Without a flag for either case a missing file is not created and gives error 2.
    EXPECT_FALSE(files.OpenOrCreateFile("a.hog", 0, 0x12));
    EXPECT_EQ(files.LastDosError(), 2);

    auto handle = files.OpenOrCreateFile("a.hog", doslayer::CreateIfMissing, 0x12);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(files.WriteBlock(*handle, "abc").complete);
    // Closed before the next step, because a file that is open for writing is refused to a second
    // open.
    files.CloseFile(*handle);

    // FailIfExisting decides when the file is there, even beside CreateIfMissing.
    EXPECT_FALSE(files.OpenOrCreateFile(
        "a.hog", doslayer::CreateIfMissing | doslayer::FailIfExisting, 0x12));
    EXPECT_EQ(files.LastDosError(), 0x50);

    // CreateIfMissing alone opens an existing file as it is: the length is still the 3 of "abc".
    handle = files.OpenOrCreateFile("a.hog", doslayer::CreateIfMissing, 0x12);
    ASSERT_TRUE(handle);
    EXPECT_EQ(files.FileLength(*handle), 3u);
    files.CloseFile(*handle);

    // RecreateIfExisting empties the file, so the length goes from 3 to 0.
    handle = files.OpenOrCreateFile("a.hog", doslayer::RecreateIfExisting, 0x12);
    ASSERT_TRUE(handle);
    EXPECT_EQ(files.FileLength(*handle), 0u);
    files.CloseFile(*handle);

    // CreateIfMissing makes the file but not the directories that lead to it.
    EXPECT_FALSE(files.OpenOrCreateFile("nodir/a.hog", doslayer::CreateIfMissing, 0x12));
    EXPECT_EQ(files.LastDosError(), 3);
}

TEST(CreateOrTruncateFile, EmptiesOrRefusesAnExistingFile) {
    const TempDir scratch(TempDir::Current);
    WriteFile("a.log", "old");
    DosFiles files;
    // The refusal must come before any truncation, which is why the old text is read again
    // afterwards.
    EXPECT_FALSE(files.CreateOrTruncateFile("a.log", doslayer::FailIfExisting));
    EXPECT_EQ(files.LastDosError(), 0x50);
    EXPECT_EQ(ReadText("a.log"), "old");
    const auto handle = files.CreateOrTruncateFile("a.log", 0);
    ASSERT_TRUE(handle);
    // Read while the handle is still open: the file is emptied by the create, not by the close.
    EXPECT_EQ(ReadText("a.log"), "");
}

TEST(CreateOrTruncateFile, LinkFlagsRefuseWhatAPlainCreateWritesThrough) {
    const TempDir scratch(TempDir::Current);
    WriteFile("target", "old");
    std::filesystem::create_symlink("target", "soft");
    // A hard link is a second name for the same bytes, so emptying "hard" would empty "target" as
    // surely as writing through the symbolic link.
    std::filesystem::create_hard_link("target", "hard");
    DosFiles files;
    // Each flag alone must refuse both kinds of link with error 5. The target is read every time
    // to show that it was not emptied before the refusal.
    for (const auto flags : {doslayer::RefuseLinkedFile, doslayer::StayBelowCurrentDirectory}) {
        for (const char* name : {"soft", "hard"}) {
            EXPECT_FALSE(files.CreateOrTruncateFile(name, flags)) << name;
            EXPECT_EQ(files.LastDosError(), 5) << name;
            EXPECT_EQ(ReadText("target"), "old") << name;
        }
    }
    // Without a flag the create follows the link and empties the target behind it.
    EXPECT_TRUE(files.CreateOrTruncateFile("soft", 0));
    EXPECT_EQ(ReadText("target"), "");
}

TEST(CreateOrTruncateFile, BelowTheCurrentDirectoryKeepsTheDosErrors) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directories("Dir/Sub");
    WriteFile("file", "");
    // A missing directory and a file used as one both give 3. A path that ends in a directory,
    // climbs with ".." or is absolute gives 5; this includes dir\..\A.RDL, although it would end
    // up inside the current directory.
    const std::pair<const char*, int> refused[] = {
        {"nodir\\A.RDL", 3}, {"file\\A.RDL", 3}, {"dir\\", 5},          {"", 2},
        {"..\\A.RDL", 5},    {"/tmp/A.RDL", 5},  {"dir\\..\\A.RDL", 5},
    };
    DosFiles files;
    for (const auto& [name, error] : refused) {
        EXPECT_FALSE(files.CreateOrTruncateFile(name, doslayer::StayBelowCurrentDirectory)) << name;
        EXPECT_EQ(files.LastDosError(), error) << name;
    }
    // "." and the doubled separator add nothing to the path, and DIR and sub are matched to Dir
    // and Sub.
    EXPECT_TRUE(
        files.CreateOrTruncateFile("DIR\\.\\sub//A.RDL", doslayer::StayBelowCurrentDirectory));
    EXPECT_TRUE(std::filesystem::exists("Dir/Sub/A.RDL"));
}

TEST(DosFiles, AFileThisRunWritesCannotBeOpenedAgain) {
    const TempDir scratch(TempDir::Current);
    WriteFile("a.hog", "DHF");
    DosFiles files;
    const auto reading = files.OpenDosFile("a.hog", doslayer::OpenReadDenyNone);
    ASSERT_TRUE(reading);
    // The other spelling names the same file, and two readers may share it.
    EXPECT_TRUE(files.OpenDosFile("A.HOG", doslayer::OpenReadDenyNone)); // two readers
    // Emptying the file would pull the data from under the open readers, so the create gives 32
    // and the bytes stay.
    EXPECT_FALSE(files.CreateOrTruncateFile("a.hog", 0));
    EXPECT_EQ(files.LastDosError(), 32);
    EXPECT_EQ(ReadText("a.hog"), "DHF");
    files.CloseFile(*reading);
    // A file this run created anew, too.
    const auto made = files.CreateOrTruncateFile("NEW.RDL", doslayer::StayBelowCurrentDirectory);
    ASSERT_TRUE(made);
    // `made` has not been closed, and the file is recognised under its other spelling.
    EXPECT_FALSE(files.OpenDosFile("new.rdl", doslayer::OpenReadDenyNone));
    EXPECT_EQ(files.LastDosError(), 32);
}

TEST(WriteBlock, AFullDiskIsAFailedWriteWithError39) {
    const TempDir scratch(TempDir::Current);
    DosFiles files;
    const auto handle = files.CreateOrTruncateFile("full.hog", 0);
    ASSERT_TRUE(handle);
    // Stands in for a full disk by capping file sizes at two bytes until the end of the test. It
    // comes after the create, when the file is still empty.
    quorvel::testing::FileSizeLimit full(2);
    // Two of the three bytes fit. A partial write is neither complete nor failed, but it sets
    // error 39 all the same.
    const auto partly = files.WriteBlock(*handle, "DHF");
    EXPECT_FALSE(partly.complete);
    EXPECT_FALSE(partly.failed);
    EXPECT_EQ(partly.written, 2u);
    EXPECT_EQ(files.LastDosError(), 39);
    // Cleared so that the next 39 is known to come from the second write.
    files.SetLastDosError(0);
    // The file is already at its limit, so not one byte is written, and that counts as failed.
    const auto none = files.WriteBlock(*handle, "F");
    EXPECT_TRUE(none.failed);
    EXPECT_EQ(none.written, 0u);
    EXPECT_EQ(files.LastDosError(), 39);
    // An empty write has nothing to store and completes even on a full disk.
    EXPECT_TRUE(files.WriteBlock(*handle, "").complete);
}

TEST(ReadBlock, ReportsDataEndAndFailure) {
    const TempDir scratch(TempDir::Current);
    WriteFile("f", "abcde");
    DosFiles files;
    const auto handle = files.OpenDosFile("f", doslayer::OpenReadDenyNone);
    std::uint8_t buffer[3];
    // From offset 3 two of the five bytes remain, fewer than the buffer holds: the first read
    // returns those two, and the next one reports the end.
    EXPECT_TRUE(files.SeekFromStart(*handle, 3));
    EXPECT_EQ(files.ReadBlock(*handle, buffer).count, 2u);
    EXPECT_EQ(files.ReadBlock(*handle, buffer).status, ReadStatus::EndOfFile);
    // Asking for zero bytes gives Data even at the end of the file, so an empty request is not
    // taken for the end.
    EXPECT_EQ(files.ReadBlock(*handle, std::span(buffer).first(0)).status, ReadStatus::Data);
    // -1 is not an open handle, which fails with 6, the number that EBADF has in the table.
    EXPECT_EQ(files.ReadBlock(-1, buffer).status, ReadStatus::Failure);
    EXPECT_EQ(files.LastDosError(), 6);
}

} // namespace
