// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry as the editor exports it: a bitmap as the BMP (or PNG) file of its DIB in the palette
// in use (the Image Manager's Save...), a sound as its WAV image (the Sound Manager's Save...). A
// sound's samples are read from the resource file piece by piece as they are written or compared,
// never held whole: its header may claim up to 2 GB.

#include "common/AtomicFile.h"
#include "editor/core/sounds/SoundWAVStream.h"
#include "formats/bmp/Dib.h"
#include "quorvel-cli/CliSupport.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/Session.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvel::cli {

struct ExportImage {
    std::optional<Dib> picture;          // a bitmap
    std::span<const std::uint8_t> file;  // or a bitmap's finished file, made by BuildFileExport
    std::optional<SoundWAVStream> sound; // a sound, its body checked but not read yet
    std::vector<std::string> faults;     // decoding faults; the picture holds what was decoded

    // Writes the export into `out`, the new, empty file `path` (a bitmap as PNG for a .png path,
    // else as BMP). A failing read of the resource file is marked InSourceFile.
    void WriteTo(BinaryFile& out, const std::string& path) const;
};

// Reads and decodes a bitmap, or checks a sound's body, from its replacement or the resource file
// the set holds open, which must outlive the image. File errors, and a sound stored packed (which
// cannot be converted), are CliFailures on the resource file.
ExportImage BuildExport(const ResourceSet& set, const EntryPos& pos, DataFile& data);

// The buffers export-all keeps from one bitmap to the next: the body read into one and decoded
// straight into the BMP file in the other (or the PNG file made there), neither cleared.
struct ExportBuffers {
    std::vector<std::uint8_t> body;
    std::vector<std::uint8_t> file;
};

// BuildExport for an output written to `path`: a bitmap's image is its finished file (a PNG for
// a path IsPngPath takes, else a BMP), made in `buffers` (valid until their next use), so that
// all its work is done here; a sound's is BuildExport's.
ExportImage BuildFileExport(const ResourceSet& set, const EntryPos& pos, DataFile& data,
                            ExportBuffers& buffers, const std::string& path);

// Writes the image to `path` as the editor's export writers do: the file there is replaced only
// once the new one is complete and flushed to the disk. File errors are CliFailures on `path`.
void WriteExport(const ExportImage& image, const std::string& path);

// Reports each decoding fault as "quorvel-cli: PIG: ENTRY: fault"; true when there was one.
bool ReportFaults(CliStreams& io, const ResourceSet& set, const EntryPos& pos,
                  const ExportImage& image);

} // namespace quorvel::cli
