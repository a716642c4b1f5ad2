// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tamble's command line: options first ("-h:DIR/", "-r:DIR/"), then the mission and the level
// arguments (patterns, and "+N" in front of a secret level's pattern).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::tamble {

inline constexpr const char* DefaultArchiveDirectory = "../";
inline constexpr const char* DefaultLevelDirectory = "levels/";

struct CommandLine {
    std::string archiveDirectory = DefaultArchiveDirectory;
    std::string levelDirectory = DefaultLevelDirectory;
    std::string mission;
    std::vector<std::string> levelArguments; // after the mission, in command-line order
};

// Either the parsed command line or the console lines that refuse it.
struct ParsedCommandLine {
    std::optional<CommandLine> commandLine;
    std::vector<std::string> errorLines;
};

// Parses the arguments after the program name (at least two of them).
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The number of a "+N" argument, read leniently from the text after the "+", as the packer has
// always read it (so "+2a" is 2): leading blanks, an optional sign, digits up to the first other
// character; a value beyond the 32-bit range is held at its limit, far above any level count.
// Nothing when no digit follows.
std::optional<long> ParseSecretNumber(std::string_view afterPlus);

} // namespace quorvel::tamble
