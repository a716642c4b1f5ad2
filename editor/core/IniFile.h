// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A settings file in the INI layout: "[Section]" lines, "Key=Value" lines, ";" comments.
// Section and key names compare without regard to case, as the classic profile routines do.
// Writing a key changes its line in place or appends it to its section, so lines the editor does
// not know (other keys, comments) survive a save.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

class IniFile {
public:
    // Reads the file; a missing or unreadable file, or one that is no regular file (a FIFO, a
    // device), gives an empty one: never an error, never a wait for a writer.
    static IniFile Load(const std::string& path);

    std::optional<std::string> ReadString(const std::string& section, const std::string& key) const;
    // Decimal (optionally signed) or "$"/"0x" hexadecimal 32-bit text; anything else gives the
    // default.
    std::int32_t ReadInteger(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const;
    // An integer that is not 0 is true; booleans are stored as "1" and "0".
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // Removes every key of the section (its heading and comments stay), for a section whose keys
    // are written anew as a whole list.
    void ClearSection(const std::string& section);

    std::string Text() const;
    // Writes through a temporary file in the same folder that is renamed over the file, creating
    // the folder when it is missing. Returns false when that failed or when the path names
    // something that is no regular file; what was there is then intact.
    bool Save(const std::string& path) const;

    static IniFile FromText(const std::string& text);

private:
    std::vector<std::string> lines_;

    // Index of the "[section]" line, or nothing.
    std::optional<std::size_t> FindSection(const std::string& section) const;
    // Index of the key's line inside the section that starts at sectionLine.
    std::optional<std::size_t> FindKey(std::size_t sectionLine, const std::string& key) const;
};

// Whether the text reads back as written when stored as a value: no line break, which would end
// the line early, and no blank at either end, which the reader trims.
bool FitsIniValue(const std::string& text);

// Parses a whole 32-bit integer as the settings reader accepts it.
std::optional<std::int32_t> ParseIniInteger(const std::string& text);

} // namespace quorvel
