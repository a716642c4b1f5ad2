// SPDX-License-Identifier: GPL-3.0-or-later
#include "tamble/Tamble.h"

#include "common/AtomicFile.h"
#include "common/IoError.h"
#include "doslayer/DosError.h"
#include "doslayer/DosPath.h"
#include "doslayer/TextOps.h"
#include "formats/hog/Hog.h"
#include "formats/msn/Mission.h"
#include "tamble/CommandLine.h"
#include "tamble/Files.h"
#include "tamble/LevelSearch.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <istream>
#include <limits>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <unordered_set>

namespace quorvel::tamble {
namespace {

constexpr std::size_t MissionNameLimit = 255;
constexpr std::size_t PatternLength = 8;

void PrintUsage(std::ostream& out) {
    out << "Usage:\n"
        << "tamble [options] <msn/tamble> <levelsnames> <+XX secretlevel>\n"
        << "Possible options:\n"
        << "-h:<path of msn/tamble>. Default: " << DefaultArchiveDirectory << "\n"
        << "-r:<path of levelsnames>. Default: " << DefaultLevelDirectory << "\n"
        << "(any one character may stand for the colon; a path ends with / or \\)\n"
        << "Enter filenames without extensions.\n"
        << "For levelsnames wildcards are allowed.\n"
        << "+XX secretlevel: XX must be replaced by the number of the level\n"
        << "                 the secretlevel is attached to.\n";
}

struct SecretLevel {
    std::string name;
    long levelNumber = 0;
};

// A "+N" argument's pattern, packed once the number of levels is known.
struct SecretArgument {
    std::string pattern;
    long levelNumber = 0;
};

// One run of the packer over a parsed command line.
class Packer {
public:
    Packer(CommandLine commandLine, std::istream& in, std::ostream& out, bool liveProgress)
        : commandLine_(std::move(commandLine)), in_(in), out_(out), liveProgress_(liveProgress) {}

    int Run();

private:
    bool ConfirmOverwrite(const std::string& archivePath);
    // Creates the temporary file that replaces `path` once the run is complete.
    bool Create(std::optional<AtomicFile>& file, const std::string& path);
    // Writes to the archive or the mission file; false, with the cause reported after
    // `message`, when not every byte was written.
    bool Write(AtomicFile& file, std::span<const std::byte> bytes, std::string_view message);
    // Runs a step of writing either file; false, with `message` and the cause reported, when it
    // fails.
    template <typename Step> bool Attempt(Step&& step, std::string_view message);
    void ReportCause(const IoError& error);
    bool PackSecretLevels();
    bool Finish();
    std::optional<std::string> ReadMissionName();
    std::optional<bool> ReadMultiplayerAnswer();
    bool WriteMissionLine(const std::string& line);
    // False when the run has to stop.
    bool PackArgument(const std::string& argument, long levelNumber);
    enum class Packed { Yes, Skipped, Stop };
    Packed PackLevel(const FoundFile& found, const std::string& directory);
    // Writes an entry's header and data to the archive; false, with the part that failed and the
    // cause reported, when not every byte was written.
    bool WriteEntry(std::span<const std::byte> entry);
    bool WriteLevelLists();
    void ReportOrder();
    // Shows a step that has begun, on a terminal.
    void ShowProgress();

    CommandLine commandLine_;
    std::istream& in_;
    std::ostream& out_;
    bool liveProgress_;
    std::optional<AtomicFile> archive_;
    std::uint64_t archiveLength_ = 0; // the bytes of the archive written so far
    std::optional<AtomicFile> mission_;
    formats::HogEntryHeader header_; // reused for every level, as the name-field rules allow
    std::vector<std::string> levels_;
    std::vector<std::byte> entry_; // a level's header and data, kept from level to level
    std::vector<SecretLevel> secrets_;
    std::vector<SecretArgument> secretArguments_;
    std::unordered_set<std::string> packed_; // the names in the archive: each file is packed once
    bool skipped_ = false;
    IoError createFault_{"", ""}; // why the last Create failed
};

int Packer::Run() {
    const std::string missionPath = commandLine_.archiveDirectory + commandLine_.mission;
    const std::string archivePath = missionPath + ".hog";
    out_ << "Opening file " << archivePath << "...\n";
    if (!ConfirmOverwrite(archivePath)) {
        out_ << "HOG-file creating aborted.\n";
        return ExitStatus::Failure;
    }
    if (!Create(archive_, archivePath)) {
        out_ << "Can't create HOG-file.\n";
        ReportCause(createFault_);
        return ExitStatus::Failure;
    }
    if (!Write(*archive_, std::as_bytes(std::span(formats::HogSignature)),
               "Can't write tamble-header.")) {
        return ExitStatus::Failure;
    }
    archiveLength_ = formats::HogSignature.size();
    if (!Create(mission_, missionPath + ".msn")) {
        out_ << "Can't create MSN-file.\n";
        ReportCause(createFault_);
        return ExitStatus::Failure;
    }

    out_ << "Name of mission:" << std::flush;
    const auto name = ReadMissionName();
    if (!name) {
        out_ << "\nNo mission name given.\n";
        return ExitStatus::Failure;
    }
    if (!WriteMissionLine(formats::MissionNameLine(*name))) {
        return ExitStatus::Failure;
    }
    out_ << "Mission only as multiplayer mission available ? (y/n)" << std::flush;
    const auto anarchy = ReadMultiplayerAnswer();
    if (!anarchy) {
        out_ << "\nNo answer given.\n";
        return ExitStatus::Failure;
    }
    if (!WriteMissionLine(formats::MissionTypeLine(*anarchy))) {
        return ExitStatus::Failure;
    }

    const auto& arguments = commandLine_.levelArguments;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        long levelNumber = 0;
        if (arguments[i].starts_with('+')) {
            // The command line was checked: a number follows the "+".
            levelNumber = *ParseSecretNumber(std::string_view(arguments[i]).substr(1));
            out_ << "Found secret level attached to level " << levelNumber << "\n";
            if (++i == arguments.size()) {
                out_ << "No name for secret level.\n";
                skipped_ = true;
                break;
            }
        }
        if (levelNumber != 0) {
            secretArguments_.push_back({arguments[i], levelNumber});
        } else if (!PackArgument(arguments[i], 0)) {
            return ExitStatus::Failure;
        }
    }
    if (!PackSecretLevels() || !WriteLevelLists() || !Finish()) {
        return ExitStatus::Failure;
    }
    ReportOrder();
    return skipped_ ? ExitStatus::CompleteWithSkips : ExitStatus::Success;
}

bool Packer::Create(std::optional<AtomicFile>& file, const std::string& path) {
    try {
        file.emplace(doslayer::ResolveDosPath(path));
        return true;
    } catch (const IoError& error) {
        createFault_ = error;
        return false;
    }
}

bool Packer::Write(AtomicFile& file, std::span<const std::byte> bytes, std::string_view message) {
    return Attempt(
        [&] {
            file.File().Write(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        },
        message);
}

template <typename Step> bool Packer::Attempt(Step&& step, std::string_view message) {
    try {
        step();
        return true;
    } catch (const IoError& error) {
        out_ << message << "\n";
        ReportCause(error);
        return false;
    }
}

// The system's reason and its DOS error number, as the other DOS programs show it.
void Packer::ReportCause(const IoError& error) {
    out_ << error.what() << ". Error code: " << doslayer::DosErrorFromIoError(error) << "\n";
}

// A secret level is attached to a level by its number in the final list, which levels of later
// arguments extend: it is packed when that number is known, and only when the mission file can
// list it, so that the archive holds exactly what the mission file names.
bool Packer::PackSecretLevels() {
    for (const SecretArgument& secret : secretArguments_) {
        if (secret.levelNumber < 1 || secret.levelNumber > static_cast<long>(levels_.size())) {
            out_ << "Illegal number " << secret.levelNumber << " for secret level.\n";
            skipped_ = true;
            continue;
        }
        if (!PackArgument(secret.pattern, secret.levelNumber)) {
            return false;
        }
    }
    return true;
}

// Both files are flushed before either takes its place: the archive first, then the mission file
// that names its levels, so that no failure leaves one new and the other missing.
bool Packer::Finish() {
    return Attempt([&] { archive_->File().Sync(); }, "Can't write level.") &&
           Attempt([&] { mission_->File().Sync(); }, "Can't write MSN-file.") &&
           Attempt([&] { archive_->Commit(); }, "Can't write level.") &&
           Attempt([&] { mission_->Commit(); }, "Can't write MSN-file.");
}

bool Packer::ConfirmOverwrite(const std::string& archivePath) {
    File existing;
    if (!existing.OpenForReading(archivePath)) {
        return true;
    }
    existing.Close();
    out_ << "File " << archivePath << " exists. Overwrite (y/n)?" << std::flush;
    const int answer = in_.get();
    // The answer is its line's first character; the rest of the line must not answer the next
    // question (or become the mission's name).
    if (answer != EOF && answer != '\n') {
        in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return answer == 'y';
}

std::optional<std::string> Packer::ReadMissionName() {
    int c = in_.get();
    while (c != EOF && std::isspace(c)) {
        c = in_.get();
    }
    if (c == EOF) {
        return std::nullopt;
    }
    std::string name;
    for (; c != EOF && c != '\n'; c = in_.get()) {
        name.push_back(static_cast<char>(c));
    }
    // A line typed with a CR LF line end is the same line.
    if (name.ends_with('\r')) {
        name.pop_back();
    }
    // Text beyond the limit is dropped with its line, so it cannot answer the next question.
    name.resize(std::min(name.size(), MissionNameLimit));
    return name;
}

std::optional<bool> Packer::ReadMultiplayerAnswer() {
    for (int c = in_.get(); c != EOF; c = in_.get()) {
        if (c == 'y' || c == 'n') {
            return c == 'y';
        }
    }
    return std::nullopt;
}

bool Packer::WriteMissionLine(const std::string& line) {
    const std::string text = line + std::string(formats::MissionLineEnd);
    return Write(*mission_, std::as_bytes(std::span(text)), "Can't write MSN-file.");
}

bool Packer::PackArgument(const std::string& argument, long levelNumber) {
    const std::string pattern =
        commandLine_.levelDirectory + argument.substr(0, PatternLength) + ".rdl";
    const auto found = FindLevelFiles(pattern);
    if (found.empty()) {
        out_ << "No file like " << pattern << " found.\n";
        skipped_ = true;
        return true;
    }
    const std::string directory = DirectoryOf(pattern);
    for (const FoundFile& file : found) {
        const Packed packed = PackLevel(file, directory);
        if (packed == Packed::Stop) {
            return false;
        }
        if (packed == Packed::Skipped) {
            skipped_ = true;
            continue;
        }
        try {
            if (levelNumber != 0) {
                // Only the first file packed for a "+" argument becomes its secret level.
                secrets_.push_back({file.dosName, levelNumber});
                break;
            }
            levels_.push_back(file.dosName);
        } catch (const std::bad_alloc&) {
            out_ << "No mem for levelname." << std::flush;
            return false;
        }
    }
    // The found files come in DOS-name order, one of each name: the new levels are in order.
    return true;
}

Packer::Packed Packer::PackLevel(const FoundFile& found, const std::string& directory) {
    // The name goes into the mission file as a line of its own: a CR or LF in it would list
    // levels that are not there, and no control byte belongs in a DOS name.
    if (doslayer::HasControlBytes(found.dosName)) {
        out_ << "Name of level " << directory << doslayer::WithoutControlBytes(found.dosName)
             << " holds control characters, skipped.\n";
        return Packed::Skipped;
    }
    if (!formats::HogNameFits(found.dosName)) {
        out_ << "Name of level " << directory << found.dosName
             << " is longer than 13 characters, skipped.\n";
        return Packed::Skipped;
    }
    if (!IsDosFileName(found.dosName)) {
        out_ << "Name of level " << directory << found.dosName
             << " is not a DOS name (NAME.EXT of at most 8 and 3 characters), skipped.\n";
        return Packed::Skipped;
    }
    if (packed_.contains(found.dosName)) {
        out_ << "Level " << directory << found.dosName << " is packed already.\n";
        return Packed::Yes;
    }
    // The size is the one the open's own status gives: what is read is the file that was opened.
    File level;
    const bool opened = level.OpenForReading(directory + found.realName);
    if (opened && level.Size() > UINT32_MAX) {
        out_ << "Level " << directory << found.dosName << " is larger than 4 GB, skipped.\n";
        return Packed::Skipped;
    }
    out_ << "Opening level " << directory << found.dosName << "...";
    ShowProgress();
    if (!opened) {
        out_ << "Can't open level-file.\n";
        return Packed::Skipped;
    }
    out_ << "Reading level...";
    ShowProgress();
    // The entry's header and the data in one buffer, written in one call.
    constexpr std::size_t HeaderSize = formats::HogEntryHeaderSize;
    std::vector<std::byte>& entry = entry_;
    try {
        entry.resize(HeaderSize + static_cast<std::size_t>(level.Size()));
    } catch (const std::bad_alloc&) {
        out_ << "No mem for level-file.\n";
        return Packed::Skipped;
    }
    if (!level.ReadExactly(std::span(entry).subspan(HeaderSize))) {
        out_ << "Can't read level.\n";
        return Packed::Skipped;
    }
    level.Close();

    header_.PutName(found.dosName);
    // The size that precedes the data is the count of the bytes that follow it.
    header_.size = static_cast<std::uint32_t>(entry.size() - HeaderSize);
    const auto headerBytes = header_.Encode();
    std::memcpy(entry.data(), headerBytes.data(), HeaderSize);
    if (!WriteEntry(entry)) {
        return Packed::Stop;
    }
    packed_.insert(found.dosName);
    out_ << "OK\n";
    return Packed::Yes;
}

bool Packer::WriteEntry(std::span<const std::byte> entry) {
    BinaryFile& file = archive_->File();
    try {
        file.Write(std::span(reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size()));
        archiveLength_ += entry.size();
        return true;
    } catch (const IoError& error) {
        // The message names the part that did not fit, as when the two were written apart.
        bool headerWritten = false;
        try {
            headerWritten = static_cast<std::uint64_t>(file.Position()) >=
                            archiveLength_ + formats::HogEntryHeaderSize;
        } catch (const IoError&) {
        }
        out_ << (headerWritten ? "Can't write level." : "Can't write levelhead.") << "\n";
        ReportCause(error);
        return false;
    }
}

// The lists go out in one write, not a write a line: a failed write stops the run either way,
// and the mission file takes its place only when complete.
bool Packer::WriteLevelLists() {
    const auto line = [](std::string& text, const std::string& content) {
        text += content;
        text += formats::MissionLineEnd;
    };
    std::string text;
    line(text, formats::MissionLevelCountLine(levels_.size()));
    for (const std::string& level : levels_) {
        line(text, level);
    }
    if (!secrets_.empty()) {
        line(text, formats::MissionSecretCountLine(secrets_.size()));
        for (const SecretLevel& secret : secrets_) {
            line(text, formats::MissionSecretLine(secret.name, secret.levelNumber));
        }
    }
    return Write(*mission_, std::as_bytes(std::span(text)), "Can't write MSN-file.");
}

void Packer::ShowProgress() {
    if (liveProgress_) {
        out_.flush();
    }
}

void Packer::ReportOrder() {
    out_ << "Order of levels.\n";
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        out_ << i + 1 << ". " << levels_[i] << "\n";
    }
    out_ << "If you don't like this order changed it with a text editor\n"
         << "in the msn-file.\n";
}

} // namespace

int RunTamble(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              bool liveProgress) {
    out << "Tamble\n";
    const bool help = std::find(args.begin(), args.end(), "--help") != args.end();
    if (help || args.size() < 2) {
        PrintUsage(out);
        return help ? ExitStatus::Success : ExitStatus::UsageError;
    }
    auto parsed = ParseCommandLine(args);
    if (!parsed.commandLine) {
        for (const std::string& line : parsed.errorLines) {
            out << line << "\n";
        }
        return ExitStatus::UsageError;
    }
    Packer packer(std::move(*parsed.commandLine), in, out, liveProgress);
    const int status = packer.Run();
    out << std::flush;
    return status;
}

} // namespace quorvel::tamble
