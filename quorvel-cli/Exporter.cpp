// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/Exporter.h"

#include "editor/core/BodyAccess.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/core/sounds/SoundRecord.h"
#include "formats/wav/SoundWav.h"
#include "picture/PictureFile.h"

namespace quorvel::cli {

std::vector<std::uint8_t> ExportImage::FileBytes(const std::string& path) const {
    return picture ? PictureFileBytes(path, *picture) : soundImage;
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
        image.soundImage = OnFile(
            set.MainPIG, [&] { return BuildSoundWAV(set.PigFile(), set.DataAreaStart, sound); });
    }
    return image;
}

void WriteExport(const ExportImage& image, const std::string& path) {
    OnFile(path, [&] {
        AtomicFile file(path);
        file.File().Write(image.FileBytes(path));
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
