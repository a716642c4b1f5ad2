// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/Exporter.h"

#include "editor/core/BodyAccess.h"
#include "editor/core/images/TextureRecord.h"
#include "picture/PictureFile.h"
#include "picture/TextureBmpFile.h"

#include <utility>

namespace quorvel::cli {

// Turns one entry into the content of an export file and writes it. BuildExport decodes a bitmap
// into picture or prepares a sound for streaming; BuildFileExport instead leaves a bitmap's
// finished bytes in the caller's buffers, with file pointing at them. WriteTo takes the first one
// present, in the order sound, file, picture, so an image with none of them must not reach it.
// WriteExport runs it on an atomic file, and ReportFaults prints the faults gathered while
// decoding.
void ExportImage::WriteTo(BinaryFile& out, const std::string& path) const {
    if (sound) {
        sound->WriteTo(out);
    } else if (!file.empty()) {
        out.Write(file);
    } else {
        out.Write(PictureFileBytes(path, *picture));
    }
}

ExportImage BuildExport(const ResourceSet& set, const EntryPos& pos, DataFile& data) {
    ExportImage image;
    if (pos.kind == EntryKind::Bitmap) {
        const ColorTable& colors = data.Colors();
        const TTexture& texture = set.TextureList[pos.index];
        image.picture = OnFile(set.MainPIG, [&] {
            return BuildTextureDIB(set.PigFile(), set.DataAreaStart, texture, colors,
                                   [&](const std::string& text) { image.faults.push_back(text); });
        });
    } else {
        const TSound& sound = set.SoundList[pos.index];
        if (sound.Packed()) {
            throw CliFailure(set.MainPIG, PrintableText(PackedSoundText(sound)));
        }
        // Constructed inside OnFile, so that a file error met while the body is checked is
        // reported on the resource file.
        OnFile(set.MainPIG, [&] { image.sound.emplace(set.PigFile(), set.DataAreaStart, sound); });
    }
    return image;
}

ExportImage BuildFileExport(const ResourceSet& set, const EntryPos& pos, DataFile& data,
                            ExportBuffers& buffers, const std::string& path) {
    if (pos.kind != EntryKind::Bitmap) {
        return BuildExport(set, pos, data);
    }
    ExportImage image;
    if (IsPngPath(path)) {
        ExportImage decoded = BuildExport(set, pos, data);
        buffers.file = PictureFileBytes(path, *decoded.picture);
        image.faults = std::move(decoded.faults);
        image.file = buffers.file;
        return image;
    }
    const ColorTable& colors = data.Colors();
    const TTexture& texture = set.TextureList[pos.index];
    // A replacement is decoded whole, as BuildTextureDIB decodes it.
    const std::span<const std::uint8_t> body =
        texture.ReplacementData
            ? std::span<const std::uint8_t>(*texture.ReplacementData)
            : OnFile(set.MainPIG, [&] {
                  // The span returned may lie in buffers.body, so that buffer must stay unchanged
                  // until TextureBmpFile has run.
                  return TextureBodyIn(set.PigFile(), set.DataAreaStart, texture, buffers.body);
              });
    const Checked decoded =
        TextureBmpFile(body, texture.Width, texture.Height, texture.Compressed(),
                       texture.WideRowSizes(), colors, buffers.file);
    if (const InputFault* fault = decoded.Fault()) {
        image.faults.push_back(fault->Text);
    }
    // Taken only now, since TextureBmpFile may resize the vector and so move its bytes. A fault
    // does not keep the file from being returned.
    image.file = buffers.file;
    return image;
}

void WriteExport(const ExportImage& image, const std::string& path) {
    OnFile(path, [&] {
        AtomicFile file(path);
        image.WriteTo(file.File(), path);
        // Reached only when WriteTo has not thrown; otherwise the file at path is not replaced.
        file.Commit();
    });
}

bool ReportFaults(CliStreams& io, const ResourceSet& set, const EntryPos& pos,
                  const ExportImage& image) {
    for (const std::string& fault : image.faults) {
        ReportFailure(io.err, set.MainPIG, EntryLabel(set, pos) + ": " + fault);
    }
    return !image.faults.empty();
}

} // namespace quorvel::cli
