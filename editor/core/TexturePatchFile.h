// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A texture patch (formats/pog) over the later game's resource file: opened, its bitmaps become
// the replacements of the entries they replace; written, every replaced bitmap of the set goes
// into it and nothing else. The bitmap numbers are directory positions + 1, which is why the
// resource file's entries are never reordered, inserted or deleted.

#include "editor/core/ResourceSet.h"
#include "formats/pog/TexturePatch.h"

#include <cstddef>
#include <string>

namespace quorvel {

// The name of a texture patch: it ends in ".pog", in any case.
bool IsTexturePatchName(const std::string& path);

// The patch file at `path` read and checked. IoError when it cannot be read; DataError with the
// path and the format's reason for a file that is no patch or is damaged.
TexturePatch ReadTexturePatchFile(const std::string& path);

// Makes every bitmap of `patch` the replacement of the entry it replaces: the patch's header as
// stored (its name field and frame byte too) and its body, with Width and Height from the header;
// the set is marked changed unless the patch is empty. Returns the entries patched, in the
// patch's order. Nothing changes on a DataError, which carries `patchPath`: for a set that is not
// the later game's, "a texture patch replaces bitmaps of a Descent 2 resource file, which FILE is
// not"; for a bitmap number beyond the directory, "it replaces bitmap number N, beyond the M
// bitmaps of FILE"; for a bitmap of another name (without regard to case), "it replaces bitmap N
// with NAME, but bitmap N of FILE is OTHER"; for a body its header does not describe,
// TextureBodySize's text ("Bitmap NAME has an invalid compressed size").
std::vector<std::size_t> ApplyTexturePatch(ResourceSet& set, const TexturePatch& patch,
                                           const std::string& patchPath);

// ApplyTexturePatch's checks alone, with its errors: the set is the later game's and holds every
// bitmap the patch replaces, under the patch's names.
void CheckTexturePatchFits(const ResourceSet& set, const TexturePatch& patch,
                           const std::string& patchPath);

// The patch of the set: every texture that holds a replacement, in directory order, with the
// header a save would write (WrittenHeader) and its body. DataError for a set that is not the
// later game's, for a replacement its header cannot hold and for an entry beyond bitmap number
// 65,535.
TexturePatch PatchOfReplacements(const ResourceSet& set);

// PatchOfReplacements written to `path` (WriteTexturePatchFile). The set is left as it is: its
// resource file does not change. A set without replaced bitmaps would give a patch that replaces
// nothing, which no one means to write: DataError EmptyTexturePatchText, and nothing is written.
void SaveTexturePatch(const ResourceSet& set, const std::string& path);

// "nothing is replaced: the texture patch PATH would be empty".
std::string EmptyTexturePatchText(const std::string& path);

// `patch` written to `path`, which is replaced only once the new file is complete (AtomicFile).
void WriteTexturePatchFile(const TexturePatch& patch, const std::string& path);

} // namespace quorvel
