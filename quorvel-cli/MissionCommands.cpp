// SPDX-License-Identifier: GPL-3.0-or-later
// mission check: what a mission file holds against the archive (or the folder) its levels come
// from, each finding with its line.

#include "common/BinaryFile.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "editor/core/HogFile.h"
#include "formats/hog/Hog.h"
#include "formats/msn/MissionContents.h"
#include "quorvel-cli/CommandTable.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/HelpTexts.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

namespace quorvel::cli {

namespace {

// A mission file is a few lines of text; an archive of the first game holds some megabytes.
constexpr std::int64_t MissionSizeLimit = 16 << 20;
constexpr std::int64_t ArchiveSizeLimit = std::int64_t(1) << 32;

// Every level file begins with these four bytes.
constexpr std::string_view LevelSignature = "LVLP";

// What a level's name finds: nothing, a file that cannot be read (the reason), or the file's
// first bytes.
struct LevelStart {
    bool found = false;
    std::string unreadable;
    std::string bytes;
};

// The first bytes of each level file, found by its name without regard to case, as the game
// finds a level in its archive and the DOS programs find a file.
class LevelSource {
public:
    virtual ~LevelSource() = default;
    virtual LevelStart Start(const std::string& name) const = 0;
    virtual std::string Where() const = 0;
};

// Only the entries' headers and the first bytes of each member are read: an archive may hold
// hundreds of megabytes, of which a check needs a few bytes an entry.
class ArchiveLevels : public LevelSource {
public:
    explicit ArchiveLevels(std::string path) : path_(std::move(path)) {
        const BinaryFile file = BinaryFile::OpenRead(path_);
        const std::int64_t size = file.Size();
        // The same limit as the hog commands', which read an archive whole.
        if (size > ArchiveSizeLimit) {
            throw IoError("File too large: " + path_, path_);
        }
        const HogFileWalk walk =
            WalkHogFile(file, LevelSignature.size(), [&](const HogFileEntry& entry) {
                // The first member of a name is the one the game finds: emplace keeps it.
                if (entry.held == entry.header.size) {
                    starts_.emplace(LowerText(entry.header.Name()),
                                    std::string(entry.lead.begin(), entry.lead.end()));
                }
                return true;
            });
        if (walk.end == HogFileEnd::NoSignature) {
            throw CliFailure(path_, formats::HogNotArchiveText);
        }
        if (walk.end == HogFileEnd::CutShort) {
            cutShortAt_ = static_cast<std::size_t>(walk.endOffset);
        }
    }

    // Where the archive ends inside an entry, if it does.
    std::optional<std::size_t> CutShortAt() const { return cutShortAt_; }

    LevelStart Start(const std::string& name) const override {
        const auto found = starts_.find(LowerText(name));
        if (found == starts_.end()) {
            return {};
        }
        return {true, {}, found->second};
    }

    std::string Where() const override { return path_; }

private:
    std::string path_;
    std::optional<std::size_t> cutShortAt_;
    std::map<std::string, std::string> starts_; // by name without case: the member's first bytes
};

// The level files of the current directory, where the archive builder looks them up.
class FolderLevels : public LevelSource {
public:
    FolderLevels() {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
            const std::string name = entry.path().filename().string();
            // An exact name wins over one that differs in case.
            auto [place, added] = files_.emplace(LowerText(name), name);
            if (!added && name < place->second) {
                place->second = name;
            }
        }
    }

    LevelStart Start(const std::string& name) const override {
        std::error_code error;
        std::string path = name;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            const auto found = files_.find(LowerText(name));
            if (found == files_.end()) {
                return {};
            }
            path = found->second;
        }
        // The archive builder refuses what is no regular file (DOS error 5) without opening it.
        if (!std::filesystem::is_regular_file(path, error)) {
            return {true, "not a regular file", {}};
        }
        try {
            BinaryFile file = BinaryFile::OpenRead(path);
            const auto length = static_cast<std::size_t>(
                std::min<std::int64_t>(file.Size(), std::int64_t(LevelSignature.size())));
            const std::vector<std::uint8_t> start = file.Read(length);
            return {true, {}, std::string(start.begin(), start.end())};
        } catch (const FileFault& fault) {
            return {true, fault.what(), {}};
        }
    }

    std::string Where() const override { return "the current directory"; }

private:
    std::map<std::string, std::string> files_;
};

std::string Counted(std::size_t count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

class MissionCheck {
public:
    MissionCheck(std::string missionPath, const formats::MissionContents& contents,
                 std::ostream& out)
        : missionPath_(std::move(missionPath)), contents_(contents), out_(out) {}

    void Run(const LevelSource& levels) {
        for (const auto& skipped : contents_.skipped) {
            Finding(skipped.line, "line skipped, " +
                                      std::string(formats::MissionSkipText(skipped.reason)) + ": " +
                                      PrintableText(skipped.text));
        }
        CheckCount("num_levels", contents_.levels.size(), "level");
        CheckCount("num_secrets", contents_.secretLevels.size(), "secret level");
        if (contents_.levels.empty()) {
            Finding(0, "the mission names no levels");
        }
        for (const auto& secret : contents_.secretLevels) {
            const std::string name = PrintableText(secret.name);
            if (!secret.attachedTo) {
                Finding(secret.line,
                        "secret level " + name + " gives no number of the level it is attached to");
            } else if (*secret.attachedTo < 1 ||
                       *secret.attachedTo > static_cast<long long>(contents_.levels.size())) {
                Finding(secret.line, "secret level " + name + " is attached to level " +
                                         std::to_string(*secret.attachedTo) +
                                         ", which does not exist");
            }
        }
        std::map<std::string, std::size_t> firstLines;
        for (const auto& [name, line] : LevelsInLineOrder()) {
            const auto [first, added] = firstLines.emplace(LowerText(name), line);
            const std::string shown = PrintableText(name);
            if (!added) {
                Finding(line, shown + " is named again (first on line " +
                                  std::to_string(first->second) + ")");
                continue;
            }
            const LevelStart start = levels.Start(name);
            if (!start.found) {
                Finding(line, shown + " is not in " + levels.Where());
            } else if (!start.unreadable.empty()) {
                Finding(line, shown + " cannot be read: " + start.unreadable);
            } else if (start.bytes != LevelSignature) {
                Finding(line, shown + " is not a level file (it does not begin with " +
                                  std::string(LevelSignature) + ")");
            }
        }
    }

    // A finding on a line of the mission file (0: on the whole file), or on another file.
    void Finding(std::size_t line, const std::string& text) { Finding(missionPath_, line, text); }
    void Finding(const std::string& subject, std::size_t line, const std::string& text) {
        findings_.push_back({subject, line, text});
    }

    // The findings in line order, those on whole files first.
    std::size_t Report() {
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; });
        for (const FoundFault& finding : findings_) {
            out_ << finding.subject << ':';
            if (finding.line != 0) {
                out_ << finding.line << ':';
            }
            out_ << ' ' << finding.text << '\n';
        }
        return findings_.size();
    }

private:
    // A count line must be a decimal number that matches the lines it counts.
    void CheckCount(const char* key, std::size_t lines, const char* what) {
        const formats::MissionKeyword* keyword = contents_.Keyword(key);
        if (keyword == nullptr) {
            // Secret levels are the lines after the num_secrets line: without it there are none,
            // and nothing to count.
            if (std::string_view(key) == "num_levels") {
                Finding(0, "no num_levels line");
            }
            return;
        }
        std::size_t count = 0;
        const std::string& value = keyword->value;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
        if (error != std::errc() || end != value.data() + value.size()) {
            Finding(keyword->line, std::string(key) + " is not a number: " + PrintableText(value));
        } else if (count != lines) {
            Finding(keyword->line, std::string(key) + " = " + PrintableText(value) +
                                       ", but the mission lists " + Counted(lines, what));
        }
    }

    std::vector<std::pair<std::string, std::size_t>> LevelsInLineOrder() const {
        std::vector<std::pair<std::string, std::size_t>> levels;
        for (const auto& level : contents_.levels) {
            levels.emplace_back(level.name, level.line);
        }
        for (const auto& secret : contents_.secretLevels) {
            levels.emplace_back(secret.name, secret.line);
        }
        std::sort(levels.begin(), levels.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        return levels;
    }

    std::string missionPath_;
    const formats::MissionContents& contents_;
    std::ostream& out_;
    struct FoundFault {
        std::string subject;
        std::size_t line = 0;
        std::string text;
    };
    std::vector<FoundFault> findings_;
};

int RunMissionCheck(const ParsedArgs& args, CliStreams& io) {
    if (args.operands.empty() || args.operands.size() > 2) {
        throw CliUsageError("mission check takes FILE.MSN and, optionally, FILE.HOG");
    }
    const std::string& missionPath = args.operands[0];
    const std::vector<std::uint8_t> text =
        OnFile(missionPath, [&] { return ReadWholeFile(missionPath, MissionSizeLimit); });
    const formats::MissionContents contents = formats::ReadMissionContents(text);
    MissionCheck check(missionPath, contents, io.out);
    if (args.operands.size() == 2) {
        const std::string& archivePath = args.operands[1];
        const ArchiveLevels archive =
            OnFile(archivePath, [&] { return ArchiveLevels(archivePath); });
        if (const auto offset = archive.CutShortAt()) {
            check.Finding(archivePath, 0,
                          "ends inside an entry at offset " + std::to_string(*offset) +
                              ": the members from there on are lost");
        }
        check.Run(archive);
    } else {
        check.Run(FolderLevels());
    }
    const std::size_t findings = check.Report();
    io.out << missionPath << ": " << Counted(contents.levels.size(), "level") << ", "
           << Counted(contents.secretLevels.size(), "secret level") << ", "
           << Counted(findings, "finding") << '\n';
    return findings == 0 ? Success : Failure;
}

} // namespace

const std::vector<Command>& MissionCommands() {
    static const std::vector<Command> commands = {
        {"check", RunMissionCheck, MissionCheckHelp, {}, {}},
    };
    return commands;
}

} // namespace quorvel::cli
