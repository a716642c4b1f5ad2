// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/Dialogs.h"

#include "common/DataError.h"
#include "common/FileFault.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"

#include <cerrno>
#include <new>
#include <optional>
#include <string_view>

namespace quorvel {

// Turns failed file operations into error box texts, and reads the filter strings of file dialogs.
// RunCommandGuarded drives the first part: a FileFault thrown by the command goes through
// FileFaultText, which names the file and adds the line MeaningOf finds for it. For the second
// part ParseFilter makes the list of filters from which FilterExtension and FilterOfName work. No
// state is kept between calls.
BoxRequest IoErrorBox(const std::string& ioErrorText) {
    return {"Quorvel", ioErrorText + ".", BoxIcon::Stop};
}

namespace {

// What the system's terse texts mean for the file they name; nothing for a text that says it
// itself.
std::optional<std::string> MeaningOf(const FileFault& error) {
    const std::string_view text = error.what();
    if (text.ends_with(ReadBeyondEndText)) {
        return "The file ends before the data it says it holds: it is damaged or cut short.";
    }
    const auto* io = dynamic_cast<const IoError*>(&error);
    // The error number alone is not enough: the text must also end with the system's own words for
    // that number. An IoError with a wording of its own already explains itself and gets no second
    // explanation.
    if (!io || io->SystemError() == 0 || !text.ends_with(IoErrorText(io->SystemError()))) {
        return std::nullopt;
    }
    switch (io->SystemError()) {
    case EACCES:
    case EPERM:
        return "You may not read or change it: it, or its folder, is read-only or belongs to "
               "another user.";
    case EROFS:
        return "It lies on a disk or file system that is read-only.";
    case EISDIR:
        return "It is a folder, not a file.";
    case ETXTBSY:
    case EBUSY:
        return "Another program is using it.";
    case ENOENT:
    case ENOTDIR:
        return "No file or folder has that name (any more).";
    case ENOSPC:
    case EDQUOT:
        return "Its disk, or your share of it, is full.";
    case EFBIG:
        return "The file would be larger than its file system allows.";
    case EMFILE:
    case ENFILE:
        return "The system has too many files open at once.";
    case ENAMETOOLONG:
        return "The name is longer than the system allows.";
    default:
        return std::nullopt;
    }
}

} // namespace

// With path "a.pig" and text "File access denied" the result is "a.pig: File access denied.", then
// "\r" and the meaning, if there is one. A text that already contains the path is not given it
// twice.
std::string FileFaultText(const FileFault& error) {
    const std::string& path = error.Path();
    std::string text = error.what();
    if (!path.empty() && text.find(path) == std::string::npos) {
        text = path + ": " + text;
    }
    text += ".";
    if (const std::optional<std::string> meaning = MeaningOf(error)) {
        text += "\r" + *meaning;
    }
    return text;
}

// Exceptions other than the two caught here pass on to the caller. The result lets a caller tell a
// command that ended early from one that finished, so values the command was to fill in are used
// only after true.
bool RunCommandGuarded(Dialogs& dialogs, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const FileFault& error) {
        // IoError and DataError alike.
        dialogs.MessageBox({"Quorvel", FileFaultText(error), BoxIcon::Stop});
    } catch (const std::bad_alloc&) {
        dialogs.MessageBox(IoErrorBox(IoErrorText(ENOMEM)));
    }
    return false;
}

BoxRequest ShowMsgBox(const std::string& text) {
    constexpr std::size_t kLimit = 512;
    std::string shown = "<" + text + ">";
    // The limit counts the brackets: a text of 510 characters still fits whole, while a longer one
    // loses its closing ">" first.
    if (shown.size() > kLimit) {
        shown.resize(kLimit);
    }
    return {"ShowMsg:", shown, BoxIcon::None, true};
}

std::vector<NameFilter> ParseFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The "<=" lets a bar at the very end yield one last empty part. An empty filter gives a
    // single empty part and so no filters at all.
    while (start <= filter.size()) {
        const auto bar = filter.find('|', start);
        const auto end = bar == std::string::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    std::vector<NameFilter> filters;
    // Parts are taken in pairs, so a description left over without patterns is dropped:
    // "A|*.a;*.b|C" has three parts and gives one filter, "A" with "*.a" and "*.b".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        NameFilter f{parts[i], {}};
        std::size_t from = 0;
        const std::string& patterns = parts[i + 1];
        while (from <= patterns.size()) {
            const auto semi = patterns.find(';', from);
            const auto to = semi == std::string::npos ? patterns.size() : semi;
            // Empty patterns, as between two semicolons, are skipped.
            if (to > from) {
                f.patterns.push_back(patterns.substr(from, to - from));
            }
            if (semi == std::string::npos) {
                break;
            }
            from = semi + 1;
        }
        filters.push_back(f);
    }
    return filters;
}

std::string FilterExtension(const NameFilter& filter) {
    if (filter.patterns.empty()) {
        return {};
    }
    const std::string& first = filter.patterns.front();
    // The search starts behind the leading "*.", whose own star would otherwise match. "*.*" and
    // "*" both give no extension.
    if (!first.starts_with("*.") || first.find_first_of("*?[", 2) != std::string::npos) {
        return {};
    }
    return first.substr(2);
}

std::optional<std::size_t> FilterOfName(const std::vector<NameFilter>& filters,
                                        const std::string& name) {
    const std::string file = NamePart(name);
    const auto dot = file.rfind('.');
    if (dot == std::string::npos) {
        return std::nullopt;
    }
    const std::string extension = file.substr(dot + 1);
    // The order of the filters decides between several matches. A bare "*" never matches here, so
    // "All files" is not reported: with the filters "*.pig", "*.s11;*.s22" and "*", the name
    // "x.S22" gives 1 and "x.txt" gives nothing.
    for (std::size_t i = 0; i < filters.size(); ++i) {
        for (const std::string& pattern : filters[i].patterns) {
            if (pattern.starts_with("*.") && SameTextWithoutCase(pattern.substr(2), extension)) {
                return i;
            }
        }
    }
    return std::nullopt;
}

} // namespace quorvel
