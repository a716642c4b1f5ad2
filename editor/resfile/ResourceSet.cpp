/*
 * Reads the directory of a PIG file into a ResourceSet and words the messages shown for files,
 * bitmaps and sounds. ReadPIG builds a fresh set in file order: the first word settles where the
 * directory lies, then come the two counts, the bitmap headers and the sound headers. Pixels and
 * samples are not loaded here; the set only records where their area begins. LoadPIG puts the
 * result in the caller's set once reading has succeeded as a whole.
 */
#include "editor/resfile/ResourceSet.h"

#include "editor/shell/BinaryFile.h"
#include "editor/shell/IoError.h"
#include "editor/shell/TextRoutines.h"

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
[[noreturn]] void ThrowListIndexOutOfBounds() {
    throw IoError("List index out of bounds");
}

} // namespace

// A file that IsPIGFile turns down gives nullopt, while a negative count in the directory throws
// IoError, so callers have two kinds of failure to handle.
std::optional<ResourceSet> ReadPIG(const std::string& path) {
    if (!IsPIGFile(path)) {
        return std::nullopt;
    }
    BinaryFile file = BinaryFile::OpenRead(path);
    // This one word decides both the directory's offset and the version: below Version14Threshold
    // the set counts as 1.0, otherwise as 1.4.
    const std::int32_t firstWord = file.ReadInt32();

    ResourceSet set;
    set.DirectoryOffset = DirectoryOffsetFor(firstWord);
    set.ResVersion = firstWord < Version14Threshold ? 1.0 : 1.4;
    file.Seek(set.DirectoryOffset);
    const std::int32_t bitmapCount = file.ReadInt32();
    const std::int32_t soundCount = file.ReadInt32();
    // Tested before the casts to size_t below, where a count of -1 would turn into an enormous
    // capacity.
    if (bitmapCount < 0 || soundCount < 0) {
        ThrowListIndexOutOfBounds();
    }
    // IsPIGFile has bounded both counts, so the capacities are small.
    set.TextureList.reserve(static_cast<std::size_t>(bitmapCount));
    std::array<std::uint8_t, BitmapHeaderSize> bitmapHeader{};
    for (std::int32_t i = 0; i < bitmapCount; ++i) {
        file.Read(std::span(bitmapHeader));
        set.TextureList.push_back(TTexture::CreateFromPIG(bitmapHeader));
    }
    set.SoundList.reserve(static_cast<std::size_t>(soundCount));
    std::array<std::uint8_t, SoundHeaderSize> soundHeader{};
    for (std::int32_t i = 0; i < soundCount; ++i) {
        file.Read(std::span(soundHeader));
        set.SoundList.push_back(TSound::CreateFromPIG(soundHeader));
    }
    // Taken straight after the last sound header, because sound offsets count from this position;
    // a read or seek placed in between would shift them all.
    set.DataAreaStart = file.Position();
    set.MainPIG = path;
    set.ResFileDir = DirectoryPart(path);
    set.ResourcesChanged = false;
    return set;
}

// The set is assigned only after ReadPIG has returned, so a refusal or an exception leaves the
// resources already loaded as they were.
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
        // The size test comes first, so a file of three bytes gets the usual refusal without a
        // four-byte read being tried.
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

std::string HighResolutionReplaceText(const TTexture& texture) {
    return "Bitmap " + texture.EntryName + " is a high-resolution picture (" +
           IntToText(texture.Width) + " x " + IntToText(texture.Height) +
           "), which this version cannot replace";
}

std::string PackedSoundText(const TSound& sound) {
    return "Sound " + sound.EntryName +
           " is stored packed (4 bits a sample) and cannot be played or converted";
}

} // namespace quorvel
