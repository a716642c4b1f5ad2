// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the resource set as a complete new PIG file in the layout of a file written anew
// (PigLayout.h): the leading bytes of a version 1.4 file as they were, the directory, then every
// bitmap body and every sound body in list order without gaps, each from its replacement or from
// the loaded file, which the set holds open. Entries that share one body in the loaded file (the
// same start and size; SharedBodies.h) share it in the new file too: the body is written once, at
// the first of them, and the others' Offsets point there. Bodies that overlap only in part are
// written one after the other, each whole.
//
// Every entry that was not replaced keeps its header exactly as read (only its Offset follows its
// body's new place) and its body byte for byte: a plain body at its true width, a compressed one
// by its size word, a packed sound by its DataLength. A replaced bitmap's header describes its
// replacement. Sizes and source ranges are all checked before anything is written; a failure in
// the loaded file (an IoError of a read, a DataError of a body that is not there) carries MainPIG
// as its path, is marked InSourceFile and names the entry whose body it is. A set the new file
// cannot hold (a replacement too large for its header, a file beyond 2 GB) is a DataError.
//
// The file is written to a uniquely named temporary file in the chosen file's directory, flushed
// to disk and renamed over the chosen file in one step. Until then nothing in the set changes: on
// an exception (IoError: "Disk full", "File access denied", ...; DataError) the chosen file, every
// record and the set are as they were, and no temporary file is left. After a successful save the
// records point into the new file, which the set holds open in place of the old one, hold no
// replacements, MainPIG is `path` and ResourcesChanged is false. Saving over MainPIG itself works.

#include "editor/core/ResourceSet.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quorvel {

// Called with 0, 10, 20, ... during the bitmap bodies and with T + 0, T + 10, ... during the sound
// bodies (T bitmaps): the meter's position, whose maximum is SaveMeterMaximum.
using SaveProgress = std::function<void(std::int32_t position)>;

std::int32_t SaveMeterMaximum(const ResourceSet& set);

// The header a save writes for `texture` (but for its Offset): a replaced bitmap's describes its
// replacement, so that it reads back as the same record; every other is exactly as read. DataError
// for a replacement its header cannot hold ("Bitmap NAME is W x H pixels, which its header cannot
// hold").
BitmapHeader WrittenHeader(const TTexture& texture);

inline constexpr const char* SavingMeterText = "Saving resource file";

void SavePIG(ResourceSet& set, const std::string& path, const SaveProgress& progress);

} // namespace quorvel
