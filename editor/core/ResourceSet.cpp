#include "editor/core/ResourceSet.h"

#include "common/BinaryFile.h"
#include "common/DataError.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "formats/pig/BodyLayout.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace quorvel {

TTexture TTexture::CreateFromPIG(std::span<const std::uint8_t, BitmapHeaderSize> header) {
    TTexture texture;
    texture.Header = BitmapHeader::Decode(header);
    texture.EntryName = EntryNameOf(texture.Header.Name);
    texture.Width = texture.Header.Width();
    texture.Height = texture.Header.HeightByte;
    return texture;
}

TSound TSound::CreateFromPIG(std::span<const std::uint8_t, SoundHeaderSize> header) {
    TSound sound;
    sound.Header = SoundHeader::Decode(header);
    sound.EntryName = EntryNameOf(sound.Header.Name);
    return sound;
}

namespace {

// A negative count cannot give a list its room; this is the text users see for it.
[[noreturn]] void ThrowListIndexOutOfBounds(const std::string& path) {
    throw DataError("List index out of bounds", path);
}

// A compressed 640-wide body may have the wide row table of a picture 256 rows taller than its
// height byte; only its first bytes tell. Every other picture is as tall as its height byte, and
// so is one whose body cannot be read here (the body's reader reports that when it is used).
std::uint16_t TrueHeight(BinaryFile& file, std::int64_t dataAreaStart, const TTexture& texture) {
    const std::uint8_t heightByte = texture.Header.HeightByte;
    if (!texture.HighResolution() || !texture.Compressed()) {
        return heightByte;
    }
    const std::int64_t start = dataAreaStart + texture.Header.Offset;
    const std::int64_t fileSize = file.Size();
    if (texture.Header.Offset < 0 || start >= fileSize) {
        return heightByte;
    }
    file.Seek(start);
    const std::vector<std::uint8_t> bodyStart = file.Read(static_cast<std::size_t>(
        std::min<std::int64_t>(fileSize - start, std::int64_t(RowProbeBytes(heightByte)))));
    return static_cast<std::uint16_t>(CompressedPictureRows(bodyStart, heightByte));
}

} // namespace

bool IsPIGFile(const std::string& path) {
    try {
        BinaryFile file = BinaryFile::OpenRead(path);
        const std::int64_t size = file.Size();
        if (size < MinPigFileSize) {
            return false;
        }
        const std::int32_t directoryOffset = DirectoryOffsetFor(file.ReadInt32());
        if (std::int64_t{directoryOffset} + std::int64_t{DirectoryCountsSize} > size) {
            return false;
        }
        file.Seek(directoryOffset);
        const std::int32_t bitmapCount = file.ReadInt32();
        const std::int32_t soundCount = file.ReadInt32();
        return bitmapCount <= MaxBitmapCount && soundCount <= MaxSoundCount;
    } catch (const IoError&) {
        return false;
    } catch (const DataError&) {
        return false;
    }
}

std::optional<ResourceSet> ReadPIG(const std::string& path) {
    if (!IsPIGFile(path)) {
        return std::nullopt;
    }
    BinaryFile file = BinaryFile::OpenRead(path);
    const std::int32_t firstWord = file.ReadInt32();

    ResourceSet set;
    set.DirectoryOffset = DirectoryOffsetFor(firstWord);
    set.ResVersion = firstWord < Version14Threshold ? 1.0 : 1.4;
    file.Seek(set.DirectoryOffset);
    const std::int32_t bitmapCount = file.ReadInt32();
    const std::int32_t soundCount = file.ReadInt32();
    if (bitmapCount < 0 || soundCount < 0) {
        ThrowListIndexOutOfBounds(path);
    }
    // IsPIGFile has bounded both counts, so the directory is small: it is read in one block.
    const auto bitmaps = static_cast<std::size_t>(bitmapCount);
    const auto sounds = static_cast<std::size_t>(soundCount);
    const std::vector<std::uint8_t> directory =
        file.Read(bitmaps * BitmapHeaderSize + sounds * SoundHeaderSize);
    const std::uint8_t* header = directory.data();
    set.TextureList.reserve(bitmaps);
    for (std::size_t i = 0; i < bitmaps; ++i, header += BitmapHeaderSize) {
        set.TextureList.push_back(TTexture::CreateFromPIG(
            std::span<const std::uint8_t, BitmapHeaderSize>(header, BitmapHeaderSize)));
    }
    set.SoundList.reserve(sounds);
    for (std::size_t i = 0; i < sounds; ++i, header += SoundHeaderSize) {
        set.SoundList.push_back(TSound::CreateFromPIG(
            std::span<const std::uint8_t, SoundHeaderSize>(header, SoundHeaderSize)));
    }
    set.DataAreaStart = file.Position();
    for (TTexture& texture : set.TextureList) {
        texture.Height = TrueHeight(file, set.DataAreaStart, texture);
    }
    set.MainPIG = path;
    set.ResFileDir = DirectoryPart(path);
    set.ResourcesChanged = false;
    return set;
}

bool LoadPIG(ResourceSet& set, const std::string& path) {
    std::optional<ResourceSet> loaded = ReadPIG(path);
    if (!loaded) {
        return false;
    }
    set = std::move(*loaded);
    return true;
}

std::string ResourceFileLine(const ResourceSet& set) {
    return "Current resource file: " + set.MainPIG + " (version " +
           RealToText(set.ResVersion, 3, 1) + ")";
}

std::string NotAPigFileText(const std::string& path) {
    return path + " is not a Descent PIG file";
}

std::string PigRefusalText(const std::string& path) {
    static constexpr std::array<std::uint8_t, 4> LaterGameSignature{'P', 'P', 'I', 'G'};
    try {
        BinaryFile file = BinaryFile::OpenRead(path);
        if (file.Size() >= 4 &&
            file.Read(4) ==
                std::vector<std::uint8_t>(LaterGameSignature.begin(), LaterGameSignature.end())) {
            return path + " is a resource file of a later version of the game, which this " +
                   "version does not read";
        }
    } catch (const IoError&) {
        // Unreadable: nothing more to say than the usual refusal.
    }
    return NotAPigFileText(path);
}

std::string EntryTitle(const TTexture& texture) {
    const int frame = FrameNumber(texture.Header.Frame);
    return "Bitmap " + texture.EntryName +
           (frame > 0 ? " (frame " + IntToText(frame) + ")" : std::string());
}

std::string EntryTitle(const TSound& sound) {
    return "Sound " + sound.EntryName;
}

std::string HighResolutionReplaceText(const TTexture& texture) {
    return EntryTitle(texture) + " is a high-resolution picture (" + IntToText(texture.Width) +
           " x " + IntToText(texture.Height) + "), which this version cannot replace";
}

std::string PackedSoundText(const TSound& sound) {
    return EntryTitle(sound) +
           " is stored packed (4 bits a sample) and cannot be played or converted";
}

} // namespace quorvel
