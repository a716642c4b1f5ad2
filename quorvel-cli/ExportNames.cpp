// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/ExportNames.h"

#include <set>

namespace quorvel::cli {

namespace {

// Gives the exported entries of a resource set their file names. ExportFiles turns each entry name
// into a safe stem, adds the frame number and passes it to UniqueName, which checks it against one
// set of folded names shared by bitmaps and sounds. Bitmaps go first, so the directory order
// decides which entry keeps the plain name.
bool SafeByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

std::string Folded(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// `stem` + `extension`, or with ~2, ~3, ... when that is taken.
std::string UniqueName(std::set<std::string>& taken, const std::string& stem,
                       const std::string& extension) {
    std::string name = stem + extension;
    // Two bitmaps named DOOR and door give DOOR.bmp and door~2.bmp; a third gets ~3. The set holds
    // folded names, while the name returned keeps its case.
    for (int n = 2; taken.count(Folded(name)); ++n) {
        name = stem + "~" + std::to_string(n) + extension;
    }
    taken.insert(Folded(name));
    return name;
}

} // namespace

std::string SafeFileStem(const std::string& entryName) {
    std::string stem;
    for (const char c : entryName) {
        stem.push_back(SafeByte(c) ? c : '_');
    }
    // A leading dot would hide the file (and "." or ".." would name a directory).
    if (stem.empty() || stem[0] == '.') {
        stem.insert(stem.begin(), '_');
    }
    return stem;
}

std::vector<ExportFile> ExportFiles(const ResourceSet& set, const std::string& pictureExtension) {
    std::set<std::string> taken;
    std::vector<ExportFile> files;
    for (std::size_t i = 0; i < set.TextureList.size(); ++i) {
        const TTexture& texture = set.TextureList[i];
        const int frame = texture.Header.AnimationFrame();
        // SafeFileStem never lets '#' through, so an entry named door#3 becomes door_3 and cannot
        // be taken for frame 3 of door. Frame 0 adds nothing.
        const std::string stem =
            SafeFileStem(texture.EntryName) + (frame > 0 ? "#" + std::to_string(frame) : "");
        files.push_back({{EntryKind::Bitmap, i}, UniqueName(taken, stem, pictureExtension)});
    }
    for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
        const TSound& sound = set.SoundList[i];
        if (!sound.Packed()) {
            files.push_back(
                {{EntryKind::Sound, i}, UniqueName(taken, SafeFileStem(sound.EntryName), ".wav")});
        }
    }
    return files;
}

} // namespace quorvel::cli
