// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/msn/MissionContents.h"

#include "common/TextRoutines.h"
#include "formats/hog/Hog.h"

#include <algorithm>
#include <charconv>

namespace quorvel::formats {

namespace {

constexpr std::string_view Blanks = " \t";

std::string_view TrimmedFront(std::string_view text) {
    const std::size_t start = text.find_first_not_of(Blanks);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view Trimmed(std::string_view text) {
    text = TrimmedFront(text);
    return text.substr(0, text.find_last_not_of(Blanks) + 1);
}

// Where the first character of the text that `is` holds for lies at or after `start`; the size
// of the text if none does. (find_first_of searches its set once for every character.)
template <typename Predicate>
std::size_t FindFirst(std::string_view text, std::size_t start, Predicate is) {
    return static_cast<std::size_t>(
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), is) -
        text.begin());
}

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The keyword line's key and value, or nothing when the line is not "word = value".
std::optional<MissionKeyword> KeywordOf(std::string_view text, std::size_t line) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = Trimmed(text.substr(0, equals));
    if (key.empty() || !std::all_of(key.begin(), key.end(), IsKeyCharacter)) {
        return std::nullopt;
    }
    return MissionKeyword{std::string(key), std::string(Trimmed(text.substr(equals + 1))), line};
}

std::optional<MissionSkipReason> SkipReasonOf(std::string_view name) {
    if (name.empty()) {
        return MissionSkipReason::NoFileName;
    }
    // A drive ("C:") or a directory, in DOS or POSIX spelling: an archive holds plain names, and
    // the game looks a level up by its plain name.
    if (FindFirst(name, 0, [](char c) { return c == '\\' || c == '/' || c == ':'; }) !=
        name.size()) {
        return MissionSkipReason::DirectoryPart;
    }
    if (!HogNameFits(name)) {
        return MissionSkipReason::NameTooLong;
    }
    return std::nullopt;
}

// The decimal number after the comma of a secret level's line: blanks, an optional sign, digits.
std::optional<long long> AttachmentOf(std::string_view text, std::size_t nameEnd) {
    if (nameEnd >= text.size() || text[nameEnd] != ',') {
        return std::nullopt;
    }
    std::string_view number = TrimmedFront(text.substr(nameEnd + 1));
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

class ContentsReader {
public:
    void Take(std::string_view text, std::size_t line) {
        text = TrimmedFront(text.substr(0, text.find('\0')));
        if (text.empty()) {
            return;
        }
        if (auto keyword = KeywordOf(text, line)) {
            if (SameTextWithoutCase(keyword->key, "num_secrets")) {
                inSecrets_ = true;
            } else if (SameTextWithoutCase(keyword->key, "num_levels")) {
                inSecrets_ = false;
            }
            contents_.keywords.push_back(std::move(*keyword));
            return;
        }
        const std::size_t nameEnd = FindFirst(
            text, 0, [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\xFF'; });
        const std::string name(text.substr(0, nameEnd));
        if (const auto reason = SkipReasonOf(name)) {
            contents_.skipped.push_back({std::string(text), name, line, *reason});
        } else if (inSecrets_) {
            contents_.secretLevels.push_back({name, line, AttachmentOf(text, nameEnd)});
        } else {
            contents_.levels.push_back({name, line});
        }
    }

    MissionContents Result() && { return std::move(contents_); }

private:
    MissionContents contents_;
    bool inSecrets_ = false;
};

} // namespace

std::string_view MissionSkipText(MissionSkipReason reason) {
    switch (reason) {
    case MissionSkipReason::NameTooLong:
        return "level file name longer than 13 characters";
    case MissionSkipReason::DirectoryPart:
        return "level file name with a directory part";
    case MissionSkipReason::NoFileName:
        return "no level file name";
    }
    return {};
}

const MissionKeyword* MissionContents::Keyword(std::string_view key) const {
    const auto found = std::find_if(keywords.begin(), keywords.end(), [&](const auto& keyword) {
        return SameTextWithoutCase(keyword.key, key);
    });
    return found == keywords.end() ? nullptr : &*found;
}

MissionContents ReadMissionContents(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ContentsReader reader;
    std::size_t line = 1;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end =
            FindFirst(text, start, [](char c) { return c == '\r' || c == '\n'; });
        reader.Take(text.substr(start, end - start), line);
        if (end == text.size()) {
            break;
        }
        // A CR directly followed by an LF is one line end.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++line;
    }
    return std::move(reader).Result();
}

} // namespace quorvel::formats
