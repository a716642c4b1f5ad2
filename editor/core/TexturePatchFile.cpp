// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/TexturePatchFile.h"

#include "common/AtomicFile.h"
#include "common/BinaryFile.h"
#include "common/DataError.h"
#include "common/TextRoutines.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/SavePIG.h"

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

// A patch entry keeps its bitmap number in 16 bits, and the numbers start at 1.
constexpr std::size_t MaxBitmapNumber = std::numeric_limits<std::uint16_t>::max();

void RequireLaterGame(const ResourceSet& set, const std::string& patchPath) {
    if (set.Layout != HeaderLayout::LaterGame) {
        throw DataError("a texture patch replaces bitmaps of a Descent 2 resource file, which " +
                            set.MainPIG + " is not",
                        patchPath);
    }
}

} // namespace

bool IsTexturePatchName(const std::string& path) {
    return LowerText(path).ends_with(".pog");
}

TexturePatch ReadTexturePatchFile(const std::string& path) {
    // A patch holds at most 65,535 bitmaps of at most 4095 x 4095 pixels; the format's own
    // offsets end at 2 GB.
    const std::vector<std::uint8_t> bytes =
        ReadWholeFile(path, std::numeric_limits<std::int32_t>::max());
    Parsed<TexturePatch> patch = ReadTexturePatch(bytes);
    // The parser sees only the bytes, so the path is added to its fault here.
    if (const InputFault* fault = patch.Fault()) {
        throw DataError(fault->Text, path);
    }
    return std::move(*patch);
}

void CheckTexturePatchFits(const ResourceSet& set, const TexturePatch& patch,
                           const std::string& patchPath) {
    RequireLaterGame(set, patchPath);
    for (const PatchEntry& entry : patch.Entries) {
        // Numbers start at 1, so the count itself is still in range: of 3 bitmaps, number 3 is
        // index 2. This test must stay ahead of the lookup by index below.
        if (std::size_t{entry.BitmapNumber} > set.TextureList.size()) {
            throw DataError("it replaces bitmap number " + IntToText(entry.BitmapNumber) +
                                ", beyond the " +
                                IntToText(static_cast<std::int32_t>(set.TextureList.size())) +
                                " bitmaps of " + set.MainPIG,
                            patchPath);
        }
        // A patch numbers its bitmaps by position alone: over another resource file the same
        // numbers are other bitmaps, which the names tell apart.
        const std::string name = EntryNameOf(BitmapHeader::DecodeLater(entry.Header).Name);
        const std::string& target = set.TextureList[std::size_t{entry.BitmapNumber} - 1].EntryName;
        if (!SameTextWithoutCase(name, target)) {
            throw DataError("it replaces bitmap " + IntToText(entry.BitmapNumber) + " with " +
                                name + ", but bitmap " + IntToText(entry.BitmapNumber) + " of " +
                                set.MainPIG + " is " + target,
                            patchPath);
        }
    }
}

std::vector<std::size_t> ApplyTexturePatch(ResourceSet& set, const TexturePatch& patch,
                                           const std::string& patchPath) {
    CheckTexturePatchFits(set, patch, patchPath);
    // Every entry made and its body checked against its header first: a refused patch changes
    // nothing, and a body its header does not describe is the patch's fault, not the file's.
    std::vector<std::size_t> patched;
    std::vector<TTexture> records;
    BodySource source(set.PigFile());
    for (const PatchEntry& entry : patch.Entries) {
        const std::size_t index = std::size_t{entry.BitmapNumber} - 1;
        // Starts from a copy, so that fields not set below keep the values of the entry being
        // replaced.
        TTexture texture = set.TextureList[index];
        BitmapHeader header = BitmapHeader::DecodeLater(entry.Header);
        // An offset from the patch has no meaning in the resource file; a save sets the Offset
        // once it has placed the body.
        header.Offset = 0;
        texture.Header = header;
        texture.EntryName = EntryNameOf(header.Name);
        texture.Width = header.Width();
        texture.Height = header.Height();
        texture.ReplacementData = entry.Body;
        try {
            // Called for its exception alone; the size is not used. Header and replacement must
            // both be set by now, as it is their agreement that is checked.
            TextureBodySize(source, set.DataAreaStart, texture);
        } catch (const DataError& error) {
            // Thrown anew so that the error carries the patch's path.
            throw DataError(error.what(), patchPath);
        }
        patched.push_back(index);
        records.push_back(std::move(texture));
    }
    // The set changes only from here on, after every entry has passed. If a patch names one bitmap
    // twice, the later entry wins and its index is returned twice.
    for (std::size_t i = 0; i < patched.size(); ++i) {
        set.TextureList[patched[i]] = std::move(records[i]);
    }
    // An empty patch does not mark the set, but it does not clear an earlier mark either.
    if (!patched.empty()) {
        set.ResourcesChanged = true;
    }
    return patched;
}

TexturePatch PatchOfReplacements(const ResourceSet& set) {
    // There is no patch file to name at this point, so the error gets an empty path.
    RequireLaterGame(set, "");
    TexturePatch patch;
    for (std::size_t i = 0; i < set.TextureList.size(); ++i) {
        const TTexture& texture = set.TextureList[i];
        if (!texture.ReplacementData) {
            continue;
        }
        // Tested before the cast below, which would turn 65536 into 0. Only replaced bitmaps get
        // this far, so a larger set can still give a patch while its replacements lie within the
        // first 65535.
        if (i + 1 > MaxBitmapNumber) {
            throw DataError(EntryTitle(texture) + " is bitmap number " +
                            IntToText(static_cast<std::int32_t>(i + 1)) +
                            ", beyond the 65535 a texture patch can number");
        }
        PatchEntry entry;
        entry.BitmapNumber = static_cast<std::uint16_t>(i + 1);
        // The header comes from WrittenHeader and not straight from the texture, because it has to
        // describe the replacement body stored beside it.
        entry.Header = WrittenHeader(texture).EncodeLater();
        entry.Body = TextureBody(set.PigFile(), set.DataAreaStart, texture);
        patch.Entries.push_back(std::move(entry));
    }
    return patch;
}

std::string EmptyTexturePatchText(const std::string& path) {
    return "nothing is replaced: the texture patch " + path + " would be empty";
}

void SaveTexturePatch(const ResourceSet& set, const std::string& path) {
    const TexturePatch patch = PatchOfReplacements(set);
    // Checked before any file is opened, so a patch already at `path` survives the refusal.
    if (patch.Entries.empty()) {
        throw DataError(EmptyTexturePatchText(path));
    }
    WriteTexturePatchFile(patch, path);
}

void WriteTexturePatchFile(const TexturePatch& patch, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeTexturePatch(patch);
    // Encoding is finished before the file is opened, so a failure there leaves the disk alone.
    // Until Commit, `path` keeps its old content.
    AtomicFile file(path);
    file.File().Write(bytes);
    file.Commit();
}

} // namespace quorvel
