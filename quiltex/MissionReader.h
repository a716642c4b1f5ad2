#pragma once
// Reads the level file names of a mission file, line by line through the DOS text-line reader.

#include "doslayer/DosFiles.h"

#include <string>

namespace quorvel::quiltex {

// The longest line read at once; longer text goes on as the next line.
inline constexpr std::size_t MissionLineCapacity = 129;

enum class MissionItem { LevelName, EndOfFile, ReadFailure };

struct MissionRead {
    MissionItem item = MissionItem::EndOfFile;
    std::string name; // for LevelName: the name as the line gives it, not checked for length
};

// The next line of the mission file that names a level file; lines that name none are skipped.
MissionRead NextLevelName(doslayer::DosFiles& files, doslayer::DosHandle mission);

} // namespace quorvel::quiltex
