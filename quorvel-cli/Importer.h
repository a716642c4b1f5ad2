// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing one entry from a file, as the editor's Replace... buttons do: a bitmap from a BMP
// file through the fitting, the colour mapping and the encoder, a sound from a WAV file through
// the conversion. Only the resource set in memory changes; the save writes it out.

#include "quorvel-cli/CliSupport.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/Session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::cli {

// The import dialog's choices as options: the new size (the entry's own by default, kept inside
// the sizes its game's bitmaps hold) and either the whole picture stretched or a 1:1 cut-out at an
// offset.
struct FitOptions {
    std::optional<std::int32_t> width;
    std::optional<std::int32_t> height;
    std::optional<std::int32_t> xOffset; // set together with yOffset: a cut-out
    std::optional<std::int32_t> yOffset;
};

// From --size WxH, --offset X,Y and --stretch (the size checked against the bitmap it replaces,
// by its game); CliUsageError for a malformed or out-of-range value
// or --offset with --stretch.
FitOptions ParseFitOptions(const ParsedArgs& args);

inline constexpr const char* WidthNotStorableText =
    "a bitmap 256 to 319 pixels wide cannot be stored (its header holds widths up to 255, or 320)";
inline constexpr const char* WideFrameText =
    "a frame of an animation cannot be 320 pixels wide (that width takes the frame byte)";

// Replaces the entry from `path` and marks the set changed; a replaced packed sound is plain.
// Every refusal is a CliFailure (on `path` for the file's faults, on the resource file for a size
// it cannot store or a high-resolution bitmap, which is never replaced); the entry is then as it
// was.
void ReplaceFromFile(ResourceSet& set, const EntryPos& pos, const std::string& path,
                     const FitOptions& fit, DataFile& data);

// ReplaceFromFile of a bitmap at its own size from `file`, the bytes already read from `path`
// (import-all reads each file once, to compare it and to convert it).
void ReplaceBitmapFromBytes(ResourceSet& set, const EntryPos& pos, const std::string& path,
                            const std::vector<std::uint8_t>& file, DataFile& data);

} // namespace quorvel::cli
