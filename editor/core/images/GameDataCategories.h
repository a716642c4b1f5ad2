// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Image Manager's categories of the later game's bitmaps, which the first game's data file
// does not describe: from the game's own data file when it lies beside the resource file
// (d2demo.ham, descent2.ham), else by the animation and size rules. Each bitmap's description is
// its name. The first game keeps its data file's descriptions.
//
// From the tables (a bitmap index is the directory position + 1, 0 for none), into the letters of
// the "Show:" group: the gauges and cockpits "C" (cockpit info), the frames of effect and
// animation clips "E" (effects), the door clips' textures and the texture table "T" (walls and
// doors), the object bitmaps "R" (robot textures), every other bitmap "?" (other). A bitmap that
// several tables name takes the first of that order. By the rules: a frame of an animation "E", a
// square picture of 64 to 512 pixels a side "T", anything else "?".

#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"
#include "formats/ham/GameData.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvel {

// The category letter of each bitmap, in directory order, from the tables.
std::vector<char> CategoriesFromTables(const GameDataTables& tables, std::size_t bitmapCount);

// The category letter of a bitmap by the rules, for a set without its data file.
char CategoryByRules(const TTexture& texture);

// One description record per bitmap name: the name, its category, the name as its description.
// The frames of an animation share their name: the first frame in directory order that has a
// category other than "?" gives it.
using BitmapRecordsByName = std::unordered_map<std::string, DescriptionRecord>;
BitmapRecordsByName RecordsByName(const std::vector<TTexture>& textures,
                                  const std::vector<char>& categories);

// The later game's data files, compared without regard to case: the full game's and the demo's.
inline constexpr const char* GameDataFileNames[] = {"descent2.ham", "d2demo.ham"};

// The data file beside `resourceFile`: the first of the folder's regular files, sorted by name,
// whose name is one of GameDataFileNames. Nothing when there is none.
std::optional<std::string> GameDataFileBeside(const std::string& resourceFile);

struct LaterGameDescriptions {
    BitmapRecordsByName Records;
    std::string DataFile; // the data file the categories came from; empty: by the rules
    // A data file beside the resource file that could not be read: "FILE: reason". The
    // categories then follow the rules.
    std::optional<std::string> Fault;
};

// The records of a later-game set (its Layout LaterGame), from the data file beside its file;
// none for the first game's, whose data file describes them. The editor's session and
// quorvel-cli's list build their DescriptionIndex with these records and say the fault.
LaterGameDescriptions DescribeLaterGameBitmaps(const ResourceSet& set);

// What is said of a fault: "FILE: reason; the categories follow the animation and size rules".
std::string CategoriesFaultText(const std::string& fault);

} // namespace quorvel
