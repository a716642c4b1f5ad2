// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiltex/Quiltex.h"

#include "common/AtomicFile.h"
#include "common/IoError.h"
#include "doslayer/CommandTail.h"
#include "doslayer/DosFiles.h"
#include "doslayer/DosPath.h"
#include "doslayer/ErrorCode.h"
#include "doslayer/TextOps.h"
#include "formats/hog/Hog.h"
#include "formats/msn/MissionContents.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <sys/stat.h>

namespace quorvel::quiltex {

namespace {

using doslayer::DosHandle;

constexpr std::string_view Banner = "QUILTEX.EXE   ver 1.0\r\n"
                                    "Read registered Descent mission (.MSN) file and\r\n"
                                    "creates a .HOG file of the same name.\r\n"
                                    "\n"
                                    "Press a key to begin, ESC to exit.\r\n";

constexpr std::string_view NoArgumentText =
    "Provide the name of the mission file (.MSN) on the command line,\r\n"
    "as in QUILTEX MYGAME.MSN \r\n";

// The DOS program's buffer was 4,032 paragraphs (64,512 bytes); a larger one takes large levels
// in fewer reads and writes, at the speed of a plain copy of the files.
constexpr std::size_t CopyBufferSize = 256 * 1024;

// A line of the mission in the order of the file: a level or secret level to pack, or a line the
// rules skip.
struct MissionLine {
    std::size_t line = 0;
    std::string_view name; // in the mission's contents
    const formats::MissionSkippedLine* skipped = nullptr;
};

// The archive holds the files in the order of their lines, normal and secret levels alike. Each
// of the three lists is in line order already: they are merged, not sorted.
std::vector<MissionLine> InLineOrder(const formats::MissionContents& contents) {
    std::vector<MissionLine> lines;
    lines.reserve(contents.levels.size() + contents.secretLevels.size() + contents.skipped.size());
    for (const auto& level : contents.levels) {
        lines.push_back({level.line, level.name});
    }
    const auto secretsStart = static_cast<std::ptrdiff_t>(lines.size());
    for (const auto& secret : contents.secretLevels) {
        lines.push_back({secret.line, secret.name});
    }
    const auto skippedStart = static_cast<std::ptrdiff_t>(lines.size());
    for (const auto& skipped : contents.skipped) {
        lines.push_back({skipped.line, {}, &skipped});
    }
    const auto byLine = [](const MissionLine& a, const MissionLine& b) { return a.line < b.line; };
    std::inplace_merge(lines.begin(), lines.begin() + secretsStart, lines.begin() + skippedStart,
                       byLine);
    std::inplace_merge(lines.begin(), lines.begin() + skippedStart, lines.end(), byLine);
    return lines;
}

class Run {
public:
    explicit Run(doslayer::Keyboard& keyboard) : keyboard_(keyboard) {}

    int Execute(const std::vector<std::string>& arguments, doslayer::ScreenView& screen) {
        doslayer::ConsoleInit(console_, screen);
        doslayer::ClearScreen(console_);
        const int status = Build(arguments);
        End();
        doslayer::ConsoleFinish(console_);
        return status;
    }

private:
    void Write(std::string_view text) { doslayer::WriteText(console_, text); }

    int Fail(std::string_view text) {
        doslayer::ShowError(console_, files_, text);
        return ExitStatus::Failure;
    }

    int Build(const std::vector<std::string>& arguments) {
        Write(Banner);
        doslayer::ShowBeforeKeyWait(console_);
        if (keyboard_.WaitKey() == doslayer::EscKey) {
            return ExitStatus::EndedByUser;
        }
        doslayer::CommandTail tail(arguments);
        if (tail.CountArguments() == 0) {
            Write(NoArgumentText);
            return ExitStatus::Failure;
        }
        const std::string missionName = *tail.NextArgument();
        mission_ = files_.OpenDosFile(missionName, doslayer::OpenReadDenyNone);
        if (!mission_) {
            return Fail("Failure opening .MSN file.\r\n");
        }

        // Upper case for the file name only: the directories keep their spelling.
        std::string archiveName = doslayer::SiblingName(missionName, "HOG");
        std::string fileName = archiveName.substr(doslayer::FileNameStart(archiveName));
        doslayer::UpperCaseText(fileName);
        archiveName.replace(doslayer::FileNameStart(archiveName), std::string::npos, fileName);
        Write("Creating " + archiveName + "\r\n");
        if (!CreateArchive(archiveName)) {
            return Fail("Error creating new .HOG file.\r\n");
        }
        if (!WriteAll(formats::HogSignature)) {
            return Fail("Error writing .HOG header bytes.\r\n");
        }
        try {
            copyBuffer_.resize(CopyBufferSize);
        } catch (const std::bad_alloc&) {
            files_.SetLastDosError(doslayer::DosErrorNotEnoughMemory);
            return Fail("Error allocating read/write buffer.\r\n");
        }
        const auto text = ReadMission();
        if (!text) {
            return Fail("Error reading .MSN line.\r\n");
        }
        bool skipped = false;
        const formats::MissionContents contents = formats::ReadMissionContents(*text);
        for (const MissionLine& line : InLineOrder(contents)) {
            if (line.skipped != nullptr) {
                Write("Line " + std::to_string(line.skipped->line) + " skipped, " +
                      std::string(formats::MissionSkipText(line.skipped->reason)) + ": " +
                      line.skipped->text + "\r\n");
                skipped = true;
            } else if (const int status = AddLevel(line.name); status != ExitStatus::Success) {
                return status;
            }
        }
        try {
            archive_->Commit();
        } catch (const IoError& error) {
            files_.SetLastDosError(doslayer::DosErrorFromIoError(error));
            return Fail("Error writing to .HOG file.\r\n");
        }
        return skipped ? ExitStatus::CompleteWithSkips : ExitStatus::Success;
    }

    // The new archive is written beside the one it replaces, under a temporary name, and takes
    // its place only once complete: a run that fails leaves the old archive as it was.
    bool CreateArchive(const std::string& archiveName) {
        const std::string path = doslayer::ResolveDosPath(archiveName);
        struct stat existing {};
        if (::stat(path.c_str(), &existing) == 0) {
            // Replacing the mission file with its own archive would lose it; a level file of the
            // archive's name would be read while its replacement is written: both are refused as
            // DOS refuses a file held open (the mission file is).
            struct stat mission {};
            if (::fstat(*mission_, &mission) == 0 && SameFile(existing, mission)) {
                files_.SetLastDosError(doslayer::DosErrorSharingViolation);
                return false;
            }
            replaced_ = existing;
        }
        try {
            archive_.emplace(path);
        } catch (const IoError& error) {
            files_.SetLastDosError(doslayer::DosErrorFromIoError(error));
            return false;
        }
        return true;
    }

    // The whole mission file; nothing on a failed read.
    std::optional<std::vector<std::uint8_t>> ReadMission() {
        std::vector<std::uint8_t> text;
        for (;;) {
            const doslayer::ReadResult read = files_.ReadBlock(*mission_, copyBuffer_);
            if (read.status == doslayer::ReadStatus::Failure) {
                return std::nullopt;
            }
            if (read.status == doslayer::ReadStatus::EndOfFile) {
                return text;
            }
            text.insert(text.end(), copyBuffer_.begin(),
                        copyBuffer_.begin() + static_cast<std::ptrdiff_t>(read.count));
        }
    }

    static bool SameFile(const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }

    int AddLevel(std::string_view name) {
        line_.assign("Working with ").append(name).append("\r\n");
        Write(line_);
        level_ = files_.OpenDosFile(name, doslayer::OpenReadDenyNone);
        if (level_ && replaced_) {
            struct stat level {};
            if (::fstat(*level_, &level) == 0 && SameFile(level, *replaced_)) {
                files_.CloseFile(*level_);
                level_.reset();
                files_.SetLastDosError(doslayer::DosErrorSharingViolation);
            }
        }
        if (!level_) {
            return Fail(line_.assign("Error opening RDL file: ").append(name).append("\r\n"));
        }
        const std::uint64_t length = files_.LengthWhenOpened(*level_);
        if (length > std::numeric_limits<std::uint32_t>::max()) {
            Write(
                line_.assign("Level file too large for a .HOG file: ").append(name).append("\r\n"));
            return ExitStatus::Failure;
        }
        formats::HogEntryHeader header;
        header.PutNameZeroFilled(name);
        header.size = static_cast<std::uint32_t>(length);
        const auto encoded = header.Encode();
        // The header goes out with the level's first block, in one write.
        std::copy(encoded.begin(), encoded.end(), copyBuffer_.begin());
        std::size_t ahead = encoded.size();
        // Exactly the bytes the header gives: a level that grows while it is read cannot add
        // bytes the header does not count, and one that shrinks is a failed read.
        for (std::uint64_t left = length; left != 0;) {
            const std::size_t chunk = std::min<std::uint64_t>(left, copyBuffer_.size() - ahead);
            const doslayer::ReadResult read =
                files_.ReadBlock(*level_, std::span(copyBuffer_).subspan(ahead, chunk));
            if (read.status == doslayer::ReadStatus::EndOfFile) {
                files_.SetLastDosError(doslayer::DosErrorEndOfFile);
            }
            if (read.status != doslayer::ReadStatus::Data) {
                return Fail("Error reading from RDL file.\r\n");
            }
            if (!WriteAll(std::span(copyBuffer_).first(ahead + read.count))) {
                return Fail("Error writing to .HOG file.\r\n");
            }
            ahead = 0;
            left -= read.count;
        }
        if (ahead != 0 && !WriteAll(encoded)) {
            return Fail("Error writing to .HOG file.\r\n");
        }
        files_.CloseFile(*level_);
        level_.reset();
        return ExitStatus::Success;
    }

    // A write that stores fewer bytes than asked has failed; the layer then holds the reason,
    // DOS error 39 (disk full) for a full disk.
    bool WriteAll(std::span<const std::uint8_t> bytes) {
        try {
            archive_->File().Write(bytes);
            return true;
        } catch (const IoError& error) {
            files_.SetLastDosError(doslayer::DosErrorFromIoError(error));
            return false;
        }
    }

    // The archive not committed is removed with its temporary name.
    void End() {
        archive_.reset();
        for (std::optional<DosHandle>* handle : {&mission_, &level_}) {
            if (*handle) {
                files_.CloseFile(**handle);
                handle->reset();
            }
        }
        copyBuffer_ = {};
    }

    doslayer::Keyboard& keyboard_;
    doslayer::ConsoleState console_;
    doslayer::DosFiles files_;
    std::optional<DosHandle> mission_;
    std::optional<AtomicFile> archive_;
    std::optional<struct stat> replaced_; // the archive that the new one replaces
    std::optional<DosHandle> level_;
    std::vector<std::uint8_t> copyBuffer_;
    std::string line_; // a line of the transcript, kept from level to level
};

} // namespace

int RunQuiltex(const std::vector<std::string>& arguments, doslayer::ScreenView& screen,
               doslayer::Keyboard& keyboard) {
    return Run(keyboard).Execute(arguments, screen);
}

std::string_view QuiltexUsage() {
    return "Usage: quiltex MISSION.MSN\n"
           "Builds the HOG archive of a mission from the level files that its mission file\n"
           "names, in the order of their lines: MISSION.MSN gives MISSION.HOG beside it, and\n"
           "the level files are looked up from the current directory. Lines of the form\n"
           "key = value (name, type, num_levels, num_secrets, ...) are keywords; every other\n"
           "line names a level file. A line whose name an archive cannot hold (a directory\n"
           "part, more than 13 characters) is reported with its number and skipped. An\n"
           "existing archive of that name is replaced once the new one is complete; a run\n"
           "that fails leaves it as it was. The program waits for a key before it begins;\n"
           "ESC ends it.\n"
           "\n"
           "Exit status: 0 the archive is complete, 1 an error ended the run (see the message),\n"
           "2 ESC ended the run before anything was written, 3 the archive was written without\n"
           "the lines reported as skipped.\n"
           "\n"
           "quiltex --version shows the version.\n";
}

} // namespace quorvel::quiltex
