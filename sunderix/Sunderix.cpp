// SPDX-License-Identifier: GPL-3.0-or-later
#include "sunderix/Sunderix.h"

#include "doslayer/CommandTail.h"
#include "doslayer/DosFiles.h"
#include "doslayer/DosPath.h"
#include "doslayer/ErrorCode.h"
#include "doslayer/HeldLog.h"
#include "doslayer/TerminalRestore.h"
#include "doslayer/TextOps.h"
#include "formats/hog/Hog.h"
#include "sunderix/ArchiveReader.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>

namespace quorvel::sunderix {

namespace {

using doslayer::DosHandle;
using doslayer::ReadStatus;

constexpr std::string_view Banner = "SUNDERIX.EXE  1.1\r\n"
                                    "Splits Registered Descent HOG file into components\r\n"
                                    "\n"
                                    "You may press ESC to interrupt program run.\r\n"
                                    "Press a key to begin.\r\n"
                                    "\n";

constexpr std::string_view DefaultArchive = "DESCENT.HOG";
constexpr std::size_t CopyBufferSize = 64512;
// The member data beyond the header block goes through a larger buffer: fewer, larger reads and
// writes take a large member at the speed of a copy of separate files.
constexpr std::size_t MemberCopySize = 256 * 1024;
constexpr std::size_t LogNameWidth = 17;
constexpr std::uint32_t SignatureSize = 3;

class Run {
public:
    explicit Run(doslayer::Keyboard& keyboard) : keyboard_(keyboard) {}

    int Execute(const std::vector<std::string>& arguments, doslayer::ScreenView& screen) {
        doslayer::ConsoleInit(console_, screen);
        doslayer::CommandTail tail(arguments);
        // The whole argument names the archive: a path may be longer than a DOS name.
        archiveName_ = tail.CountArguments() != 0 ? *tail.NextArgument() : DefaultArchive;
        doslayer::ClearScreen(console_);
        Write(Banner);
        doslayer::ShowBeforeKeyWait(console_);
        keyboard_.WaitKey(); // every key, ESC too, starts the run
        const int status = End(Split());
        doslayer::ConsoleFinish(console_);
        return status;
    }

private:
    void Write(std::string_view text) { doslayer::WriteText(console_, text); }

    int Fail(std::string_view text) {
        doslayer::ShowError(console_, files_, text);
        return ExitStatus::Failure;
    }

    // A write that stores fewer bytes than asked has failed; the layer then holds the reason,
    // DOS error 39 (disk full) for a full disk. The head goes out at once, the members' lines
    // through the held log.
    bool WriteLog(std::string_view text) {
        const bool written =
            heldLog_ ? heldLog_->Write(text) : files_.WriteBlock(*log_, text).complete;
        logIncomplete_ = logIncomplete_ || !written;
        return written;
    }

    // A member that could not be written completely is removed (a file of its name from before
    // stays as it was), and the log says so under its line.
    int MemberNotWritten(const std::string& logName) {
        const doslayer::DosError error = files_.LastDosError();
        Fail("Error writing to new file.\r\n");
        files_.DiscardFile(*member_);
        member_.reset();
        WriteLog(logName + "not written (Error code: " + doslayer::NumberToText(error, 10) +
                 ")\r\n");
        files_.SetLastDosError(error);
        return ExitStatus::Failure;
    }

    int Split() {
        try {
            copyBuffer_.resize(MemberCopySize);
        } catch (const std::bad_alloc&) {
            files_.SetLastDosError(doslayer::DosErrorNotEnoughMemory);
            return Fail("Error allocating read/write buffer.\r\n");
        }
        archive_ = files_.OpenDosFile(archiveName_, doslayer::OpenReadDenyNone);
        if (!archive_) {
            Write("Can't open .HOG file.\r\n");
            return ExitStatus::Failure;
        }
        logName_ = doslayer::SiblingName(archiveName_, "LOG");
        // The log may lie in another directory, beside the archive; only its own name is
        // checked for links.
        log_ = files_.CreateOrTruncateFile(logName_, doslayer::RefuseLinkedFile |
                                                         doslayer::ReplaceWhenComplete);
        if (!log_) {
            return Fail("Error creating log results file.");
        }
        if (!WriteLog("\r\nModules of file ") || !WriteLog(archiveName_) ||
            !WriteLog(":\r\n(file name, size in bytes)\r\n\n")) {
            return Fail("Error writing to log file.\r\n");
        }
        heldLog_.emplace(files_, *log_);
        // Ended by a signal, the run's log, as far as it came, replaces the log of before.
        if (const auto replacement = files_.ReplacementOf(*log_)) {
            doslayer::RenameAfterHeldBytes(replacement->directory, replacement->written,
                                           replacement->target);
        }
        // The signature is skipped unread: an archive with another one is split all the same.
        if (!files_.SeekFromStart(*archive_, SignatureSize)) {
            return Fail("");
        }
        reader_.emplace(files_, *archive_, CopyBufferSize);
        for (;;) {
            if (keyboard_.KeyWaiting() == doslayer::EscKey) {
                Write("\r\n*** Processing interrupted by user ***\r\n");
                return ExitStatus::EndedByUser;
            }
            const std::optional<int> status = SplitMember();
            if (status) {
                return *status;
            }
        }
    }

    // Fills the part straight from the archive as far as it goes, as ArchiveReader::Read does.
    doslayer::ReadResult ReadFull(std::span<std::uint8_t> part) {
        std::size_t filled = 0;
        while (filled < part.size()) {
            const doslayer::ReadResult read = files_.ReadBlock(*archive_, part.subspan(filled));
            if (read.status == ReadStatus::Failure) {
                return read;
            }
            if (read.status == ReadStatus::EndOfFile) {
                break;
            }
            filled += read.count;
        }
        if (filled == 0) {
            return {ReadStatus::EndOfFile, 0};
        }
        return {ReadStatus::Data, filled};
    }

    enum class HeaderRead { Complete, EndOfFile, CutShort, Failure };

    HeaderRead ReadHeaderPart(std::span<std::uint8_t> part) {
        const doslayer::ReadResult read = reader_->Read(part);
        if (read.status == ReadStatus::Failure) {
            return HeaderRead::Failure;
        }
        if (read.status == ReadStatus::EndOfFile) {
            return HeaderRead::EndOfFile;
        }
        return read.count < part.size() ? HeaderRead::CutShort : HeaderRead::Complete;
    }

    // One member; a status when the run ends with it. An archive that ends inside an entry ends
    // the run as at its end, without a message, but the run is not complete.
    std::optional<int> SplitMember() {
        std::array<std::uint8_t, formats::HogEntryHeaderSize> headerBytes{};
        const std::span<std::uint8_t> header(headerBytes);
        switch (ReadHeaderPart(header.first(formats::HogNameFieldSize))) {
        case HeaderRead::Failure:
            return Fail("Error reading HOG file.\r\n");
        case HeaderRead::EndOfFile:
            return cutShort_ ? ExitStatus::Failure : ExitStatus::Success;
        case HeaderRead::CutShort:
            return ExitStatus::Failure; // no name to create a member file under
        case HeaderRead::Complete:
            break;
        }
        const std::string name = formats::HogEntryHeader::Decode(headerBytes).Name();
        // Member names come from the archive: they may not lead a write out of the current
        // directory, through ".." or through a link left there.
        member_ = files_.CreateOrTruncateFile(name, doslayer::StayBelowCurrentDirectory |
                                                        doslayer::ReplaceWhenComplete);
        if (!member_) {
            return Fail("Error creating " + name + "\r\n");
        }
        Write(name + "      ");
        switch (ReadHeaderPart(header.subspan(formats::HogNameFieldSize))) {
        case HeaderRead::Failure:
            return Fail("Error reading HOG file.\r\n");
        case HeaderRead::EndOfFile:
        case HeaderRead::CutShort:
            return ExitStatus::Failure; // the member file stays empty
        case HeaderRead::Complete:
            break;
        }
        std::uint32_t size = formats::HogEntryHeader::Decode(headerBytes).size;
        const std::string sizeText = doslayer::LongToText(size);
        Write(sizeText + "\r\n");
        const std::string logName =
            doslayer::WithoutControlBytes(name) + std::string(LogNameWidth - name.size(), ' ');
        // Whatever ends the run, the log is complete up to the member being split: the held
        // lines are written at its end and by an ending signal, and they have their room.
        if (!WriteLog(logName + sizeText + "\r\n")) {
            return Fail("Error writing to log file.\r\n");
        }
        // The bytes read ahead with the header first, then the rest of the member straight from
        // the archive in large reads. A kernel copy would start inside a page here (the data
        // follows a 17-byte header) and is slower than the plain read and write.
        const std::span<const std::uint8_t> readAhead = reader_->TakeReadAhead(size);
        if (!readAhead.empty() && !files_.WriteBlock(*member_, readAhead).complete) {
            return MemberNotWritten(logName);
        }
        size -= static_cast<std::uint32_t>(readAhead.size());
        // After a large member the next header is read alone: a block read with it would copy
        // the next member's first bytes through the block as well.
        reader_->SetRefill(size >= CopyBufferSize ? formats::HogEntryHeaderSize : CopyBufferSize);
        while (size != 0) {
            const std::size_t chunk = std::min<std::size_t>(size, copyBuffer_.size());
            size -= static_cast<std::uint32_t>(chunk);
            // The reader holds nothing more of this member: the archive's position lies at the
            // member's next byte.
            const doslayer::ReadResult read = ReadFull(std::span(copyBuffer_).first(chunk));
            if (read.status == ReadStatus::EndOfFile) {
                return ExitStatus::Failure; // the member file stays shorter than its size
            }
            if (read.status == ReadStatus::Failure) {
                return Fail("Error reading HOG file.\r\n");
            }
            if (!files_.WriteBlock(*member_, std::span(copyBuffer_).first(read.count)).complete) {
                return MemberNotWritten(logName);
            }
            cutShort_ = cutShort_ || read.count < chunk;
        }
        const bool committed = files_.CommitFile(*member_);
        member_.reset();
        if (!committed) {
            return Fail("Error writing to new file.\r\n");
        }
        return std::nullopt;
    }

    int End(int status) {
        copyBuffer_ = {};
        if (heldLog_ && !heldLog_->Flush()) {
            logIncomplete_ = true;
            status = Fail("Error writing to log file.\r\n");
        }
        heldLog_.reset();
        // A member that the archive's end or a failed read cut short stays as far as it came,
        // unless it would replace a file from before.
        if (member_ && files_.Replaces(*member_)) {
            files_.DiscardFile(*member_);
        } else if (member_) {
            files_.CommitFile(*member_);
        }
        if (archive_) {
            files_.CloseFile(*archive_);
        }
        if (log_) {
            // A log that could not be written completely does not take the place of the log of
            // an earlier run.
            if (logIncomplete_ && files_.Replaces(*log_)) {
                files_.DiscardFile(*log_);
                return status;
            }
            if (!files_.CommitFile(*log_)) {
                return Fail("Error writing to log file.\r\n");
            }
            Write("\r\nResults logged to file " + logName_ + "\r\n");
        }
        return status;
    }

    doslayer::Keyboard& keyboard_;
    doslayer::ConsoleState console_;
    doslayer::DosFiles files_;
    std::string archiveName_;
    std::string logName_;
    std::optional<DosHandle> archive_;
    std::optional<ArchiveReader> reader_; // of the archive, past its signature
    std::optional<DosHandle> member_;
    std::optional<DosHandle> log_;
    std::optional<doslayer::HeldLog> heldLog_; // of the log, past its head
    std::vector<std::uint8_t> copyBuffer_;
    bool cutShort_ = false;      // a member's data ended before its size
    bool logIncomplete_ = false; // a write to the log failed
};

} // namespace

int RunSunderix(const std::vector<std::string>& arguments, doslayer::ScreenView& screen,
                doslayer::Keyboard& keyboard) {
    return Run(keyboard).Execute(arguments, screen);
}

std::string_view SunderixUsage() {
    return "Usage: sunderix [ARCHIVE.HOG]\n"
           "Splits a HOG archive (DESCENT.HOG when none is named) into its member files in the\n"
           "current directory, and logs each member's name and size in ARCHIVE.LOG beside the\n"
           "archive. A member replaces a file of its name only once it is written completely;\n"
           "one that cannot be written completely (a full disk) is removed and logged as not\n"
           "written. The program waits for a key before it begins; ESC between two members\n"
           "interrupts it.\n"
           "\n"
           "Exit status: 0 every member was written, 1 an error ended the run (see the message)\n"
           "or the archive ends inside an entry, 2 ESC interrupted the run.\n"
           "\n"
           "sunderix --version shows the version.\n";
}

} // namespace quorvel::sunderix
