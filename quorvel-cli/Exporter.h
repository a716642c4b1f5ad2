// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry as the editor exports it: a bitmap as the BMP (or PNG) file of its DIB in the game
// palette
// (the Image Manager's Save...), a sound as its WAV image (the Sound Manager's Save...).

#include "common/AtomicFile.h"
#include "formats/bmp/Dib.h"
#include "quorvel-cli/CliSupport.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/Session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::cli {

struct ExportImage {
    std::optional<Dib> picture;           // a bitmap
    std::vector<std::uint8_t> soundImage; // a sound's WAV image
    std::vector<std::string> faults;      // decoding faults; the picture holds what was decoded

    // The bytes the export writes to `path` (a bitmap as PNG for a .png path, else as BMP).
    std::vector<std::uint8_t> FileBytes(const std::string& path) const;
};

// Reads and decodes the entry from its replacement or the resource file the set holds open. File
// errors, and a sound stored packed (which cannot be converted), are CliFailures on the resource
// file.
ExportImage BuildExport(const ResourceSet& set, const EntryPos& pos, DataFile& data);

// Writes the image to `path` as the editor's export writers do: the file there is replaced only
// once the new one is complete and flushed to the disk. File errors are CliFailures on `path`.
void WriteExport(const ExportImage& image, const std::string& path);

// Reports each decoding fault as "quorvel-cli: PIG: ENTRY: fault"; true when there was one.
bool ReportFaults(CliStreams& io, const ResourceSet& set, const EntryPos& pos,
                  const ExportImage& image);

} // namespace quorvel::cli
