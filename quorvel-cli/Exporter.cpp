#include "quorvel-cli/Exporter.h"

#include "common/BinaryFile.h"
#include "editor/core/images/PictureFile.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/core/sounds/SoundRecord.h"
#include "formats/wav/SoundWav.h"

namespace quorvel::cli {

std::vector<std::uint8_t> ExportImage::FileBytes(const std::string& path) const {
    return picture ? PictureFileBytes(path, *picture) : soundImage;
}

ExportImage BuildExport(const ResourceSet& set, const EntryPos& pos, DataFile& data) {
    ExportImage image;
    if (pos.kind == EntryKind::Bitmap) {
        const ColorTable& colors = data.Colors();
        image.picture = OnFile(set.MainPIG, [&] {
            return BuildTextureDIB(set.MainPIG, set.DataAreaStart, set.TextureList[pos.index],
                                   colors,
                                   [&](const std::string& text) { image.faults.push_back(text); });
        });
    } else {
        const TSound& sound = set.SoundList[pos.index];
        if (sound.Packed()) {
            throw CliFailure(set.MainPIG, PrintableText(PackedSoundText(sound)));
        }
        image.soundImage = OnFile(set.MainPIG, [&] {
            BinaryFile file = BinaryFile::OpenRead(set.MainPIG);
            return BuildSoundWAV(file, set.DataAreaStart, sound);
        });
    }
    return image;
}

void WriteExport(const ExportImage& image, const std::string& path) {
    OnFile(path, [&] {
        if (image.picture) {
            SaveTextureBMP(path, *image.picture);
        } else {
            SaveSoundWAV(path, image.soundImage);
        }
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
