// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/GameDataCategories.h"

#include "common/BinaryFile.h"
#include "common/FileFault.h"
#include "common/TextRoutines.h"

#include <algorithm>
#include <filesystem>

namespace quorvel {

namespace {

// The later game's frame byte: bit 6 marks a frame of an animation.
constexpr std::uint8_t LaterAnimationFrameBit = 0x40;

// Far more than the game's data file (about half a megabyte with the demo's sounds).
constexpr std::int64_t LargestGameDataFile = std::int64_t{64} << 20;

// Only a '?' is ever replaced, so the first letter a bitmap gets is final and the order of the
// calls decides which table wins.
void Mark(std::vector<char>& categories, std::uint16_t index, char letter) {
    // Index 0 names no bitmap; an index beyond the directory names none of this file.
    if (index == 0 || index > categories.size()) {
        return;
    }
    // Indices count from 1: index 1 is categories[0], and the last valid index equals the size.
    char& category = categories[index - 1u];
    if (category == '?') {
        category = letter;
    }
}

void MarkAll(std::vector<char>& categories, const BitmapIndices& indices, char letter) {
    for (const std::uint16_t index : indices) {
        Mark(categories, index, letter);
    }
}

} // namespace

// The order of these calls is the precedence. A bitmap used both by a gauge and by the texture
// table becomes 'C' because the gauges are marked first; moving a call changes letters.
std::vector<char> CategoriesFromTables(const GameDataTables& tables, std::size_t bitmapCount) {
    std::vector<char> categories(bitmapCount, '?');
    MarkAll(categories, tables.Gauges, 'C');
    MarkAll(categories, tables.HighResGauges, 'C');
    MarkAll(categories, tables.Cockpits, 'C');
    for (const auto* clips : {&tables.EffectClips, &tables.AnimationClips}) {
        for (const BitmapIndices& clip : *clips) {
            MarkAll(categories, clip, 'E');
        }
    }
    // A door clip holds positions in the texture table, not bitmap indices, so each takes one more
    // lookup: position 5 with Textures[5] = 40 marks categories[39]. Positions past the table are
    // skipped.
    for (const auto& clip : tables.DoorClipTextures) {
        for (const std::uint16_t texture : clip) {
            if (texture < tables.Textures.size()) {
                Mark(categories, tables.Textures[texture], 'T');
            }
        }
    }
    MarkAll(categories, tables.Textures, 'T');
    MarkAll(categories, tables.ObjectBitmaps, 'R');
    return categories;
}

// The frame bit is tested before the size, since a 64 x 64 animation frame would otherwise come
// out as 'T'.
char CategoryByRules(const TTexture& texture) {
    if ((texture.Header.Frame & LaterAnimationFrameBit) != 0) {
        return 'E';
    }
    // Both limits are inclusive: 64 x 64 gives 'T', while 32 x 32 and 64 x 32 fall through to '?'.
    if (texture.Width == texture.Height && texture.Width >= 64 && texture.Width <= 512) {
        return 'T';
    }
    return '?';
}

BitmapRecordsByName RecordsByName(const std::vector<TTexture>& textures,
                                  const std::vector<char>& categories) {
    std::unordered_map<std::string, char> letters;
    // The shorter of the two lists ends the loop, so a texture without a category adds nothing.
    for (std::size_t i = 0; i < textures.size() && i < categories.size(); ++i) {
        // try_emplace leaves an existing letter alone, and the test below replaces it only while
        // it is '?'. Three frames of one name with '?', 'E', 'T' therefore give 'E'.
        const auto [at, fresh] = letters.try_emplace(textures[i].EntryName, categories[i]);
        if (!fresh && at->second == '?') {
            at->second = categories[i];
        }
    }
    BitmapRecordsByName records;
    records.reserve(letters.size());
    for (const auto& [name, letter] : letters) {
        records.emplace(name, DescriptionRecord::Make(name, letter, name));
    }
    return records;
}

std::optional<std::string> GameDataFileBeside(const std::string& resourceFile) {
    const std::string folder = DirectoryPart(resourceFile);
    std::vector<std::string> found;
    std::error_code error;
    // An empty folder means the current directory. A folder that cannot be opened sets the error,
    // the loop never runs and the result is nothing. An error midway ends the scan but keeps the
    // names found so far.
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code typeError;
        const std::string name = entries->path().filename().string();
        const std::string lowered = LowerText(name);
        // The overload with an error code answers false on failure, so an entry whose type cannot
        // be read is skipped instead of throwing.
        if (entries->is_regular_file(typeError) &&
            std::find(std::begin(GameDataFileNames), std::end(GameDataFileNames), lowered) !=
                std::end(GameDataFileNames)) {
            found.push_back(name);
        }
    }
    if (found.empty()) {
        return std::nullopt;
    }
    // Directories are listed in no fixed order, so taking the smallest name makes the choice
    // repeatable. Names are compared as spelled: "d2demo.ham" comes before "descent2.ham", but
    // "DESCENT2.HAM" comes before both. Nothing is put between folder and name, so the folder must
    // end in its separator.
    return folder + *std::min_element(found.begin(), found.end());
}

std::string CategoriesFaultText(const std::string& fault) {
    return fault + "; the categories follow the animation and size rules";
}

LaterGameDescriptions DescribeLaterGameBitmaps(const ResourceSet& set) {
    LaterGameDescriptions described;
    if (set.Layout != HeaderLayout::LaterGame) {
        return described;
    }
    const std::optional<std::string> dataFile = GameDataFileBeside(set.MainPIG);
    // This stays empty unless the tables were read, and that alone triggers the rules further
    // down. A missing data file leads there without a fault; a file that is too large, malformed
    // or unreadable leads there with one.
    std::optional<std::vector<char>> categories;
    if (dataFile) {
        try {
            BinaryFile file = BinaryFile::OpenRead(*dataFile);
            const std::int64_t size = file.Size();
            // The size is checked before reading, so an oversized file is never loaded into
            // memory.
            if (size > LargestGameDataFile) {
                described.Fault = *dataFile + ": File too large (" + std::to_string(size) +
                                  " bytes) to be the game's data file";
            } else {
                const std::vector<std::uint8_t> bytes = file.Read(static_cast<std::size_t>(size));
                const Parsed<GameDataTables> tables = ReadGameDataTables(bytes);
                if (tables) {
                    categories = CategoriesFromTables(*tables, set.TextureList.size());
                    // Set only after the tables parsed, so DataFile and Fault are never both
                    // filled.
                    described.DataFile = *dataFile;
                } else {
                    described.Fault = *dataFile + ": " + tables.Fault()->Text;
                }
            }
        } catch (const FileFault& error) {
            described.Fault = *dataFile + ": " + error.what();
        }
    }
    if (!categories) {
        categories.emplace();
        for (const TTexture& texture : set.TextureList) {
            categories->push_back(CategoryByRules(texture));
        }
    }
    described.Records = RecordsByName(set.TextureList, *categories);
    return described;
}

} // namespace quorvel
