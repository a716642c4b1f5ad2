#pragma once
// What a command works on: the loaded resource file and, when it needs one, the program data
// file (the game palette and the descriptions).

#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"

#include <optional>
#include <string>

namespace quorvel::cli {

// Loads a resource file with the editor's load. A file that cannot be opened gives the run
// time's text ("File not found"), one that is not a PIG file "PATH is not a Descent PIG file" (or,
// for the later game's file, "PATH is a resource file of a later version of the game, which this
// version does not read"), one shorter than its directory "Read beyond end of file": all as
// CliFailure.
ResourceSet OpenResourceFile(const std::string& path);

// The program data file, read on first use: `--data FILE` when given, else the editor's own
// search for quorvel.dat.
class DataFile {
public:
    explicit DataFile(const std::string* chosenPath);

    const ProgramData& Get();
    const ColorTable& Colors() { return Get().GameColorTable; }

private:
    std::string path_;
    std::optional<ProgramData> data_;
};

} // namespace quorvel::cli
