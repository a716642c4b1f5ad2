#include "quiltex/Quiltex.h"

#include "doslayer/CommandTail.h"
#include "doslayer/DosFiles.h"
#include "doslayer/DosPath.h"
#include "doslayer/ErrorCode.h"
#include "doslayer/TextOps.h"
#include "formats/hog/Hog.h"
#include "quiltex/MissionReader.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>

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

        archive_ = files_.OpenOrCreateFile(archiveName,
                                           doslayer::CreateIfMissing | doslayer::RecreateIfExisting,
                                           doslayer::OpenReadWriteDenyAll);
        if (!archive_) {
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
        MissionLines lines(files_, *mission_);
        for (;;) {
            const MissionRead read = NextLevelName(lines);
            if (read.item == MissionItem::EndOfFile) {
                return ExitStatus::Success;
            }
            if (read.item == MissionItem::ReadFailure) {
                return Fail("Error reading .MSN line.\r\n");
            }
            if (const int status = AddLevel(read.name); status != ExitStatus::Success) {
                return status;
            }
        }
    }

    int AddLevel(const std::string& name) {
        Write("Working with " + name + "\r\n");
        if (!formats::HogNameFits(name)) {
            Write("Level file name longer than 13 characters: " + name + "\r\n");
            return ExitStatus::Failure;
        }
        level_ = files_.OpenDosFile(name, doslayer::OpenReadDenyNone);
        if (!level_) {
            return Fail("Error opening RDL file: " + name + "\r\n");
        }
        const auto length = files_.FileLength(*level_);
        if (!length) {
            return Fail("Error reading from RDL file.\r\n");
        }
        if (*length > std::numeric_limits<std::uint32_t>::max()) {
            Write("Level file too large for a .HOG file: " + name + "\r\n");
            return ExitStatus::Failure;
        }
        formats::HogEntryHeader header;
        header.PutNameZeroFilled(name);
        header.size = static_cast<std::uint32_t>(*length);
        const auto encoded = header.Encode();
        const std::span<const std::uint8_t> bytes(encoded);
        if (!WriteAll(bytes.first(formats::HogNameFieldSize)) ||
            !WriteAll(bytes.subspan(formats::HogNameFieldSize))) {
            return Fail("Error writing to .HOG file.\r\n");
        }
        // Exactly the bytes the header gives: a level that grows while it is read cannot add
        // bytes the header does not count, and one that shrinks is a failed read.
        for (std::uint64_t left = *length; left != 0;) {
            const std::size_t chunk = std::min<std::uint64_t>(left, copyBuffer_.size());
            const doslayer::ReadResult read =
                files_.ReadBlock(*level_, std::span(copyBuffer_).first(chunk));
            if (read.status == doslayer::ReadStatus::EndOfFile) {
                files_.SetLastDosError(doslayer::DosErrorEndOfFile);
            }
            if (read.status != doslayer::ReadStatus::Data) {
                return Fail("Error reading from RDL file.\r\n");
            }
            if (!WriteAll(std::span(copyBuffer_).first(read.count))) {
                return Fail("Error writing to .HOG file.\r\n");
            }
            left -= read.count;
        }
        files_.CloseFile(*level_);
        level_.reset();
        return ExitStatus::Success;
    }

    // A write that stores fewer bytes than asked has failed; the layer then holds the reason,
    // DOS error 39 (disk full) for a full disk.
    bool WriteAll(std::span<const std::uint8_t> bytes) {
        return files_.WriteBlock(*archive_, bytes).complete;
    }

    void End() {
        for (std::optional<DosHandle>* handle : {&archive_, &mission_, &level_}) {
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
    std::optional<DosHandle> archive_;
    std::optional<DosHandle> level_;
    std::vector<std::uint8_t> copyBuffer_;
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
           "the level files are looked up from the current directory. An existing archive of\n"
           "that name is replaced. The program waits for a key before it begins; ESC ends it.\n"
           "\n"
           "Exit status: 0 the archive is complete, 1 an error ended the run (see the message),\n"
           "2 ESC ended the run before anything was written.\n"
           "\n"
           "quiltex --version shows the version.\n";
}

} // namespace quorvel::quiltex
