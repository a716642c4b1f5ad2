#pragma once
// Reads the level file names of a mission file, line by line. The file is read in large blocks,
// once; the lines are cut from them as MissionLines::Next tells.

#include "doslayer/DosFiles.h"

#include <string>

namespace quorvel::quiltex {

// The longest line read at once; longer text goes on as the next line.
inline constexpr std::size_t MissionLineCapacity = 129;

struct TextLineResult {
    doslayer::ReadStatus status = doslayer::ReadStatus::Failure;
    std::string line; // without its line end
};

enum class MissionItem { LevelName, EndOfFile, ReadFailure };

struct MissionRead {
    MissionItem item = MissionItem::EndOfFile;
    std::string name; // for LevelName: the name as the line gives it, not checked for length
};

// The lines of an open mission file, from its current position.
class MissionLines {
public:
    MissionLines(doslayer::DosFiles& files, doslayer::DosHandle mission)
        : files_(files), mission_(mission) {}

    // The next line, without its line end: the bytes before the first CR or LF among the next
    // MissionLineCapacity bytes (all of them when there is none); a CR LF within them is one
    // line end, so a CR as the last of them leaves its LF as an empty line of its own.
    TextLineResult Next();

private:
    // Reads on until a whole line's capacity is buffered or the file ends; false on a failure.
    bool Fill();

    doslayer::DosFiles& files_;
    doslayer::DosHandle mission_;
    std::string buffer_;
    std::size_t start_ = 0; // the unread bytes: from here to the buffer's end
    bool ended_ = false;
};

// The next line of the mission file that names a level file; lines that name none are skipped.
MissionRead NextLevelName(MissionLines& lines);

} // namespace quorvel::quiltex
