// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manifest that export-all writes beside the files: which file holds which entry, so that
// import-all puts each file back where it came from.
//
// A text file of tab-separated lines: a comment line starting with '#', the column line
// "file	index	kind	name	frame", then one line per file: its name, the entry's
// directory position, "bitmap" or "sound", the entry name (printable, as list shows it) and, for a
// bitmap, its frame byte (empty for a sound).

#include "editor/core/ResourceSet.h"
#include "quorvel-cli/EntryRef.h"

#include <string>
#include <vector>

namespace quorvel::cli {

inline constexpr const char* ManifestFileName = "quorvel-manifest.tsv";

struct ManifestRow {
    std::string file;
    std::size_t index = 0; // directory position
    EntryKind kind = EntryKind::Bitmap;
    std::string name; // printable
    int frame = -1;   // the frame byte of a bitmap, -1 for a sound

    friend bool operator==(const ManifestRow&, const ManifestRow&) = default;
};

// The row for an entry of `set` exported to `file`.
ManifestRow ManifestRowFor(const ResourceSet& set, const EntryPos& pos, const std::string& file);

std::string ManifestText(const std::vector<ManifestRow>& rows, const std::string& pigPath);

// Throws CliFailure on `subject` ("line N: ...") for a line that is not of this layout or a
// file name that is not a plain name in the directory.
std::vector<ManifestRow> ParseManifest(const std::string& text, const std::string& subject);

// The entry a row names, after checking that `set` still has that entry at that position and
// that it is not a sound stored packed (which export-all leaves out); CliFailure on `subject`
// otherwise.
EntryPos ManifestEntry(const ResourceSet& set, const ManifestRow& row, const std::string& subject);

} // namespace quorvel::cli
