// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Naming one entry of a resource file on the command line, and the names the program prints.
//
// An ENTRY is NAME (a single picture or a sound), NAME#N (frame N of an animation, from 1: frame
// byte 63 + N) or @INDEX (a directory position from 0: the bitmaps first, then the sounds). Names
// compare without regard to case. Names may hold any byte; the program prints a byte outside
// printable ASCII, and the backslash, as \xHH, and reads that form back in an ENTRY.

#include "editor/core/ResourceSet.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::cli {

enum class EntryKind { Bitmap, Sound };

// An entry by directory position.
struct EntryPos {
    EntryKind kind = EntryKind::Bitmap;
    std::size_t index = 0; // into TextureList or SoundList

    friend bool operator==(const EntryPos&, const EntryPos&) = default;
};

// The position `list` gives the entry (bitmaps first, then sounds).
std::size_t DirectoryIndex(const ResourceSet& set, const EntryPos& pos);

// Bytes outside 0x20..0x7E and the backslash as \xHH.
std::string PrintableText(const std::string& text);

// A bitmap's flags as list shows them: T transparent, S see-through, C compressed, '-' for each
// that is clear.
std::string BitmapFlagLetters(std::uint8_t flags);
// The bytes of a text in that form, its \xHH escapes undone; nothing for a malformed escape.
std::optional<std::string> ReadPrintableText(std::string_view text);
// The same text in place of what `out` held, in its room (for a list of thousands of names).
void AssignPrintableText(std::string& out, std::string_view text);

// The entry as an ENTRY would name it: NAME or NAME#N, printable.
std::string EntryLabel(const ResourceSet& set, const EntryPos& pos);

// "bitmap" or "sound".
const char* KindWord(EntryKind kind);

// Finds the one entry that `ref` names. A bitmap and a sound of the same name are told apart by
// `preferred`, the kind of the file the command reads or writes, when it is known. Throws
// CliUsageError for a malformed ENTRY and CliFailure (on `subject`, the resource file) when no
// entry or more than one fits.
EntryPos ResolveEntry(const ResourceSet& set, const std::string& ref, const std::string& subject,
                      std::optional<EntryKind> preferred = std::nullopt);

// The kind a file name's extension stands for: .bmp and .png a bitmap, .wav a sound (without regard
// to case).
std::optional<EntryKind> KindOfExtension(const std::string& path);

// The kind a file's first bytes stand for: "BM" or the PNG signature a bitmap; "RIFF", "FORM",
// "fLaC" or "OggS" a sound (WAV, AIFF, FLAC, Ogg Vorbis); nothing when the file cannot be read or
// is neither.
std::optional<EntryKind> KindOfContent(const std::string& path);

} // namespace quorvel::cli
