// SPDX-License-Identifier: GPL-3.0-or-later
// patch list: the bitmaps a texture patch of the later game replaces.

#include "editor/core/TexturePatchFile.h"
#include "quorvel-cli/CommandTable.h"
#include "quorvel-cli/Commands.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/HelpTexts.h"
#include "quorvel-cli/Session.h"

#include <algorithm>
#include <optional>

namespace quorvel::cli {

namespace {

// Reads a texture patch and prints one table line for each bitmap in it, then a count.
// RunPatchList first turns every patch entry into a row of finished text, because the name column
// can be sized only once all names are known. With --pig the resource file is loaded and the patch
// checked against it before the rows are built, since each row then looks up the entry it
// replaces.
struct PatchRow {
    std::string number;
    std::string name;
    std::string frame;
    std::string size;
    std::string flags;
    std::string replaces; // the resource file's entry at that position, with --pig
};

int RunPatchList(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 1, "FILE.POG");
    const std::string& path = args.operands[0];
    const TexturePatch patch = OnFile(path, [&] { return ReadTexturePatchFile(path); });
    std::optional<ResourceSet> set;
    if (const std::string* pig = args.Value("--pig")) {
        if (pig->empty()) {
            throw CliUsageError("--pig needs a file");
        }
        set = OpenResourceFile(*pig);
        // The subject is the patch's path, so a mismatch is reported against the patch and not the
        // resource file.
        OnFile(path, [&] { CheckTexturePatchFits(*set, patch, path); });
    }
    std::vector<PatchRow> rows;
    for (const PatchEntry& entry : patch.Entries) {
        const BitmapHeader header = BitmapHeader::DecodeLater(entry.Header);
        PatchRow row;
        row.number = std::to_string(entry.BitmapNumber);
        row.name = PrintableText(EntryNameOf(header.Name));
        row.frame = std::to_string(header.Frame);
        row.size = std::to_string(header.Width()) + " x " + std::to_string(header.Height());
        row.flags = BitmapFlagLetters(header.Flags);
        if (set) {
            // Bitmap numbers count from 1: number 5 is TextureList[4]. The index is not tested
            // here, so the fit check has to run before this loop.
            row.replaces =
                PrintableText(EntryTitle(set->TextureList[std::size_t{entry.BitmapNumber} - 1]));
        }
        rows.push_back(std::move(row));
    }
    // At least one column stays free after the longest name: 12 characters widen the column to 13,
    // while names of up to 9 keep it at 10.
    std::size_t nameWidth = 10;
    for (const PatchRow& row : rows) {
        nameWidth = std::max(nameWidth, row.name.size() + 1);
    }
    std::string text;
    Field(text, "number", 8);
    Field(text, "name", nameWidth);
    Field(text, "frame", 7);
    Field(text, "size", 13);
    text += set ? "flags  replaces\n" : "flags\n";
    for (const PatchRow& row : rows) {
        Field(text, row.number, 8);
        Field(text, row.name, nameWidth);
        Field(text, row.frame, 7);
        Field(text, row.size, 13);
        if (set) {
            // The width 7 matches "flags" and its two spaces in the heading; change both together.
            Field(text, row.flags, 7);
            text += row.replaces;
        } else {
            text += row.flags;
        }
        text += '\n';
    }
    io.out << text << rows.size() << (rows.size() == 1 ? " bitmap" : " bitmaps") << " replaced by "
           << path << '\n';
    return Success;
}

} // namespace

const std::vector<Command>& PatchCommands() {
    static const std::vector<Command> commands = {
        // The options every command takes are taken here too, though a listing needs no colours.
        {"list", RunPatchList, PatchListHelp, {"--pig", "--data", "--palette"}, {"--quiet"}},
    };
    return commands;
}

} // namespace quorvel::cli
