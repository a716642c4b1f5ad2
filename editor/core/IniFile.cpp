// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/IniFile.h"

#include "common/AtomicFile.h"
#include "common/BinaryFile.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>
#include <sstream>

namespace quorvel {

namespace {

// Far beyond any settings file; a larger one is taken as unreadable rather than filling the
// memory.
constexpr std::int64_t LargestSettingsFile = std::int64_t{16} << 20;

// Strips spaces, tabs and carriage returns from both ends. Text made only of blanks drives begin
// up to end, so the second loop does nothing and the result is empty.
std::string Trim(const std::string& s) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isBlank(s[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(s[end - 1])) {
        --end;
    }
    return s.substr(begin, end - begin);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    // The sizes must be compared first: this form of std::equal takes no end for b and would read
    // past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, and a plain char above
               // 0x7F may be negative, hence the cast.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "[Name]" gives Name.
std::optional<std::string> SectionName(const std::string& line) {
    const std::string t = Trim(line);
    // The size test keeps a lone "[" from counting as both brackets. "[ Video ]" gives "Video",
    // and "[]" gives an empty name that still ends the section before it.
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        return Trim(t.substr(1, t.size() - 2));
    }
    return std::nullopt;
}

// "Key=Value" gives Key; comments and lines without "=" give nothing.
std::optional<std::string> KeyName(const std::string& line) {
    const std::string t = Trim(line);
    if (t.empty() || t.front() == ';') {
        return std::nullopt;
    }
    // The first "=" splits the line, so a value may hold more of them. "=x" gives an empty key,
    // not nothing.
    const auto eq = t.find('=');
    if (eq == std::string::npos) {
        return std::nullopt;
    }
    return Trim(t.substr(0, eq));
}

} // namespace

bool FitsIniValue(const std::string& text) {
    // Uses the same Trim as ReadString, so the two agree on what counts as a blank. Empty text
    // fits: it is stored as "Key=" and reads back empty.
    return text.find_first_of("\r\n") == std::string::npos && Trim(text) == text;
}

// Reads an optional sign, then an optional base prefix, then digits to the end of the trimmed
// text; a single character that is no digit rejects the whole.
std::optional<std::int32_t> ParseIniInteger(const std::string& text) {
    const std::string t = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // No digits are left: this catches empty text, a lone sign, "$" and "0x".
    if (i == t.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < t.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(t[i]));
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
        // Stops long digit strings before the 64-bit value can overflow: it is at most 2^32 when
        // the next digit multiplies it by 16. 2^32 itself passes here and fails the range check at
        // the end.
        if (value > std::int64_t{1} << 32) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    // Hexadecimal texts may spell the negative numbers as their 32-bit pattern ($FFFFFFFF = -1).
    if (base == 16 && value > INT32_MAX && value <= UINT32_MAX) {
        // $80000000 is 2147483648 and becomes -2147483648. Decimal 2147483648 is not wrapped and
        // is rejected below.
        value -= std::int64_t{1} << 32;
    }
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

IniFile IniFile::FromText(const std::string& text) {
    IniFile ini;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline splits at "\n" alone, so files with "\r\n" line ends leave a "\r" here. Text
        // writes "\n" only, so such a file changes its line ends when saved.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        ini.lines_.push_back(line);
    }
    return ini;
}

IniFile IniFile::Load(const std::string& path) {
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path, LargestSettingsFile);
        return FromText(std::string(bytes.begin(), bytes.end()));
    } catch (const IoError&) {
        // No lines at all, so each read gives its default; the caller can't tell a missing file
        // from an empty one.
        return {};
    }
}

std::optional<std::size_t> IniFile::FindSection(const std::string& section) const {
    // The first heading of that name wins; keys under a later duplicate heading are neither read
    // nor changed.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (name && EqualNoCase(*name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(std::size_t sectionLine, const std::string& key) const {
    // Starts behind the heading, since the heading itself would end the loop at once, and stops at
    // the next heading of whatever name. Of duplicate keys the first counts, for reading and for
    // writing alike.
    for (std::size_t i = sectionLine + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
        const auto name = KeyName(lines_[i]);
        if (name && EqualNoCase(*name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::ReadString(const std::string& section,
                                               const std::string& key) const {
    const auto sectionLine = FindSection(section);
    if (!sectionLine) {
        return std::nullopt;
    }
    const auto keyLine = FindKey(*sectionLine, key);
    if (!keyLine) {
        return std::nullopt;
    }
    const std::string& line = lines_[*keyLine];
    // FindKey accepted the line, so it holds an "=". Everything behind the first one is the value:
    // "a=b=c" gives "b=c", and a ";" in it starts no comment.
    return Trim(line.substr(line.find('=') + 1));
}

std::int32_t IniFile::ReadInteger(const std::string& section, const std::string& key,
                                  std::int32_t defaultValue) const {
    const auto text = ReadString(section, key);
    if (!text) {
        return defaultValue;
    }
    // A key that is present but no valid integer gives the default too, as in "Size=12 px".
    return ParseIniInteger(*text).value_or(defaultValue);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key,
                       bool defaultValue) const {
    // Words such as "true" are not integers and therefore give the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    // The value is stored unchecked; one that does not pass FitsIniValue will not read back as it
    // was given.
    const std::string line = key + "=" + value;
    auto sectionLine = FindSection(section);
    if (!sectionLine) {
        // Sets a new section off with one blank line, unless the file is empty or already ends in
        // a blank line.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) {
            lines_.push_back("");
        }
        lines_.push_back("[" + section + "]");
        lines_.push_back(line);
        return;
    }
    if (const auto keyLine = FindKey(*sectionLine, key)) {
        // The whole line is replaced, so the key takes the caller's spelling and spacing around
        // "=" is lost.
        lines_[*keyLine] = line;
        return;
    }
    // Append behind the section's last non-blank line, so a blank line before the next section
    // stays where it is.
    std::size_t insertAt = *sectionLine + 1;
    // With "[A]", "x=1", "", "[B]" the index goes from 1 to 2: the new key lands right below "x=1"
    // and the blank line stays above "[B]".
    for (std::size_t i = insertAt; i < lines_.size() && !SectionName(lines_[i]); ++i) {
        if (!Trim(lines_[i]).empty()) {
            insertAt = i + 1;
        }
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::ClearSection(const std::string& section) {
    const auto sectionLine = FindSection(section);
    if (!sectionLine) {
        return;
    }
    auto end = lines_.begin() + static_cast<std::ptrdiff_t>(*sectionLine) + 1;
    while (end != lines_.end() && !SectionName(*end)) {
        ++end;
    }
    // Only lines between this heading and the next are candidates. Blank lines and comments have
    // no key name and stay, even a comment such as ";x=1"; keys written afterwards go below the
    // last comment.
    lines_.erase(std::remove_if(lines_.begin() + static_cast<std::ptrdiff_t>(*sectionLine) + 1, end,
                                [](const std::string& line) { return KeyName(line).has_value(); }),
                 end);
}

std::string IniFile::Text() const {
    std::string text;
    // Each line gets a "\n", the last one too, and FromText adds no empty line for it, so repeated
    // loading and saving does not make the file grow.
    for (const auto& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

bool IniFile::Save(const std::string& path) const {
    try {
        // A bare file name has no folder part and needs none created. An error in creating the
        // folder is passed over here and left to show when the file is written.
        if (const std::string folder = DirectoryPart(path); !folder.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(folder, ignored);
        }
        AtomicFile file(path);
        // The text needs a name: the span below only points into its buffer, which must outlive
        // the write.
        const std::string text = Text();
        file.File().Write(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        // Must come after the whole text is written, as this step puts the new contents in place
        // of the old file.
        file.Commit();
        return true;
    } catch (const IoError&) {
        return false;
    }
}

} // namespace quorvel
