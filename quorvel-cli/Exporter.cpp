// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/Exporter.h"

#include "editor/core/BodyAccess.h"
#include "editor/core/images/TextureRecord.h"
#include "picture/PictureFile.h"

namespace quorvel::cli {

void ExportImage::WriteTo(BinaryFile& out, const std::string& path) const {
    if (sound) {
        sound->WriteTo(out);
    } else {
        out.Write(PictureFileBytes(path, *picture));
    }
}

bool ExportImage::SameAs(const BinaryFile& file, const std::string& path) const {
    if (sound) {
        return sound->SameAs(file);
    }
    const std::vector<std::uint8_t> bytes = PictureFileBytes(path, *picture);
    return file.Size() == static_cast<std::int64_t>(bytes.size()) &&
           file.ReadAt(0, bytes.size()) == bytes;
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
        OnFile(set.MainPIG, [&] { image.sound.emplace(set.PigFile(), set.DataAreaStart, sound); });
    }
    return image;
}

void WriteExport(const ExportImage& image, const std::string& path) {
    OnFile(path, [&] {
        AtomicFile file(path);
        image.WriteTo(file.File(), path);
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
