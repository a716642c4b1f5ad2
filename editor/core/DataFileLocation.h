// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the editor finds its program data file "quorvel.dat": a user's own file first (built with
// the game's palette), then the one delivered beside the executable, then the installed layout.

#include <string>
#include <vector>

namespace quorvel {

inline constexpr const char* ProgramDataFileName = "quorvel.dat";

// The directory of the running executable, with its trailing '/'.
std::string ProgramDir();

// In search order: $XDG_DATA_HOME/quorvel/ (when set to an absolute path), else
// $HOME/.local/share/quorvel/; then programDir; then programDir + "../share/quorvel/". Null or
// empty environment values are skipped.
std::vector<std::string> ProgramDataCandidates(const std::string& programDir,
                                               const char* xdgDataHome, const char* home);

// The first candidate that exists as a file (from the process's environment); when none does,
// the one beside the executable, whose read then reports "File not found".
std::string LocateProgramData(const std::string& programDir);

} // namespace quorvel
