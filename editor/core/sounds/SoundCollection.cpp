// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundCollection.h"

#include "common/AtomicFile.h"
#include "common/DataError.h"
#include "common/FileFault.h"
#include "common/TextRoutines.h"
#include "editor/core/BodyAccess.h"
#include "formats/SignedFile.h"
#include "formats/dsnd/SoundFile.h"
#include "formats/ham/SoundArea.h"

#include <algorithm>

namespace quorvel {

namespace {

// Reads a file that starts with DSND or HAM! into a ResourceSet whose sound records point into the
// open file, and writes such a set back. Opening goes from the leading tag through ReadTable,
// which has the format's reader check the bytes, to records whose offsets count from
// DataAreaStart. Saving gathers every body before it makes the destination, since that may be the
// very file the set still reads from. Only after the commit do the records and OpenFile turn to
// the new file.
constexpr std::size_t SignatureSize = 4;

// The size test comes first because std::equal would read past the end of a span shorter than the
// tag; an empty file matches no tag.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view tag) {
    return bytes.size() >= tag.size() && std::equal(tag.begin(), tag.end(), bytes.begin());
}

// Far more than the full game's 22,050 sound file (about 20 MB): a file beyond it is not read
// into memory to be checked.
constexpr std::int64_t LargestSoundCollection = std::int64_t{512} << 20;

std::vector<std::uint8_t> WholeFile(BinaryFile& file, const std::string& path) {
    const std::int64_t size = file.Size();
    if (size > LargestSoundCollection) {
        throw DataError("File too large (" + std::to_string(size) + " bytes) to hold the sounds",
                        path);
    }
    return file.ReadAt(0, static_cast<std::size_t>(size));
}

// The table's start in the file and its sounds, checked by the format's reader.
struct TableAt {
    std::int64_t start = 0;
    std::vector<StoredSound> sounds;
};

TableAt ReadTable(std::span<const std::uint8_t> bytes, const ResourceSet& set) {
    // In a sound file the table follows the signed start, so its place is a constant; in a data
    // file it is an offset that the tables before it give, so those are read first.
    if (set.Holder == SoundHolder::SoundFile) {
        Parsed<std::vector<StoredSound>> sounds = ReadSoundFile(bytes);
        if (const InputFault* fault = sounds.Fault()) {
            throw DataError(fault->Text, set.MainPIG);
        }
        return {std::int64_t{SignedFileStartSize}, std::move(*sounds)};
    }
    const Parsed<GameDataTables> tables = ReadGameDataTables(bytes);
    if (const InputFault* fault = tables.Fault()) {
        throw DataError(fault->Text, set.MainPIG);
    }
    Parsed<std::vector<StoredSound>> sounds = ReadGameDataSounds(bytes, *tables);
    if (const InputFault* fault = sounds.Fault()) {
        throw DataError(fault->Text, set.MainPIG);
    }
    // The offset is taken without a test of its own, so this line relies on ReadGameDataSounds
    // having refused a file that has no sound area.
    return {std::int64_t{*tables->SoundAreaOffset}, std::move(*sounds)};
}

// A read of the loaded file during a save: its failure is that file's, not the one written.
template <typename Read> std::vector<std::uint8_t> FromLoadedFile(Read&& read) {
    try {
        return read();
    } catch (FileFault& error) {
        // The error is caught by reference and rethrown by a bare throw, so the mark travels on
        // the same exception object and its derived type is kept.
        error.MarkInSourceFile();
        throw;
    }
}

// A sound's body as the new file stores it: the replacement, else the stored body byte for byte
// (a packed one too).
std::vector<std::uint8_t> BodyToWrite(const ResourceSet& set, const TSound& sound) {
    if (sound.ReplacementData) {
        // A copy, not a move: a save that fails later must leave the sound with its replacement.
        return *sound.ReplacementData;
    }
    return FromLoadedFile([&] { return SoundBody(set.PigFile(), set.DataAreaStart, sound); });
}

} // namespace

std::int32_t SoundFileRate(const std::string& path) {
    // The name alone decides, never the contents: the same bytes count as 22,050 under "a.S22" and
    // as 11,025 under "a.s11" or a name without an extension.
    return LowerText(path).ends_with(".s22") ? 22050 : 11025;
}

bool IsSoundCollection(std::span<const std::uint8_t> leading) {
    return StartsWith(leading, "DSND") || StartsWith(leading, "HAM!");
}

bool HoldsSoundsAlone(const PigCandidate& candidate) {
    if (candidate.Accepted() || !candidate.File) {
        return false;
    }
    try {
        const std::int64_t size = candidate.File->Size();
        // Asks for no more bytes than the file has: one of 3 bytes is read as 3, and StartsWith
        // then turns it down.
        return IsSoundCollection(candidate.File->ReadAt(
            0, static_cast<std::size_t>(std::min<std::int64_t>(size, SignatureSize))));
    } catch (const FileFault&) {
        return false;
    }
}

ResourceSet ReadSoundCollection(BinaryFile file, const std::string& path) {
    ResourceSet set;
    // The path and the Holder below must be set before ReadTable, which picks the reader by the
    // one and names the other in its errors.
    set.MainPIG = path;
    set.ResFileDir = DirectoryPart(path);
    const std::vector<std::uint8_t> bytes = WholeFile(file, path);
    // Whatever is not DSND is taken for a data file, so callers test the tag with
    // IsSoundCollection first.
    set.Holder = StartsWith(bytes, "DSND") ? SoundHolder::SoundFile : SoundHolder::GameDataFile;
    const std::int32_t rate =
        set.Holder == SoundHolder::SoundFile ? SoundFileRate(path) : GameDataSoundRate;
    const TableAt table = ReadTable(bytes, set);
    if (set.Holder == SoundHolder::GameDataFile) {
        // SaveSoundCollection copies the file up to this offset, so it is kept for data files; a
        // sound file's start is encoded anew.
        set.SoundAreaOffset = table.start;
    }
    // Bodies begin behind 4 bytes and the headers: a table at 100 with 3 sounds puts them at 104 +
    // 3 * SoundHeaderSize. The Offset of each record counts from here.
    set.DataAreaStart =
        table.start + 4 + static_cast<std::int64_t>(SoundHeaderSize * table.sounds.size());
    for (const StoredSound& sound : table.sounds) {
        // Only the header is kept. The body is read again from the open file when it is needed.
        set.SoundList.push_back(TSound::CreateFromPIG(sound.Header));
        set.SoundList.back().Rate = rate;
    }
    // Moved last, since WholeFile reads through `file` above.
    set.OpenFile = std::move(file);
    return set;
}

std::optional<ResourceSet> OpenSoundCollection(const std::string& path) {
    BinaryFile file = BinaryFile::OpenRead(path);
    const std::vector<std::uint8_t> leading = file.ReadAt(
        0, static_cast<std::size_t>(std::min<std::int64_t>(file.Size(), SignatureSize)));
    if (!IsSoundCollection(leading)) {
        return std::nullopt;
    }
    return ReadSoundCollection(std::move(file), path);
}

void SaveSoundCollection(ResourceSet& set, const std::string& path, const SaveProgress& progress) {
    std::vector<StoredSound> sounds;
    sounds.reserve(set.SoundList.size());
    for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
        // An empty progress is allowed. For 25 sounds the calls are 0, 10 and 20; the full count
        // is not reported.
        if (i % 10 == 0 && progress) {
            progress(static_cast<std::int32_t>(i));
        }
        const TSound& sound = set.SoundList[i];
        sounds.push_back({sound.Header, BodyToWrite(set, sound)});
    }
    std::vector<std::uint8_t> bytes;
    if (set.Holder == SoundHolder::SoundFile) {
        bytes = EncodeSoundFile(sounds);
    } else {
        // The game's tables before the sound area, exactly as they are.
        bytes = FromLoadedFile(
            [&] { return set.PigFile().ReadAt(0, static_cast<std::size_t>(set.SoundAreaOffset)); });
        // The table lands right behind the copied bytes, so it starts at SoundAreaOffset again.
        // That offset and DataAreaStart therefore hold after the save, as long as the list still
        // has the number of sounds it was loaded with.
        const std::vector<std::uint8_t> area = EncodeSoundTable(sounds);
        bytes.insert(bytes.end(), area.begin(), area.end());
    }

    AtomicFile destination(path);
    destination.File().Write(bytes);
    // The second handle is taken before the commit, so if this fails the exception leaves before
    // the new file is in place and before the set has changed.
    BinaryFile saved = destination.File().Duplicate();
    destination.Commit();

    // Offsets are the running sum of the body sizes, in the order written: bodies of 100, 50 and
    // 70 bytes get 0, 100 and 150.
    std::int32_t offset = 0;
    for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
        TSound& sound = set.SoundList[i];
        sound.Header = sounds[i].Header;
        sound.Header.Offset = offset;
        offset += static_cast<std::int32_t>(sounds[i].Body.size());
        // The body now lies in the new file at the offset just set, so the record no longer needs
        // its own copy.
        sound.ReplacementData.reset();
    }
    set.MainPIG = path;
    set.ResourcesChanged = false;
    set.OpenFile = std::move(saved);
}

std::string SoundHolderText(const ResourceSet& set) {
    if (set.Holder == SoundHolder::SoundFile) {
        return std::string("Descent 2 sound file, ") +
               (SoundFileRate(set.MainPIG) == 22050 ? "22,050" : "11,025") + " Hz";
    }
    return "Descent 2 data file, its sounds";
}

} // namespace quorvel
