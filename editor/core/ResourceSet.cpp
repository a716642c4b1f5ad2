// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/ResourceSet.h"

#include "common/DataError.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "editor/core/BodyCheck.h"
#include "editor/core/sounds/SoundCollection.h"
#include "formats/pig/PigBodySize.h"
#include "formats/pig/PigDirectory.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quorvel {

// Turns a PIG file's directory into an in-memory ResourceSet and words the messages about such
// files. A load runs from OpenPIG through IdentifyPIG, which pairs the open file with its
// identity, to ReadPIG, which builds the records and hands that same open file to the set. The
// candidate form of ReadPIG needs an accepted candidate, while the path form tests this itself and
// returns nothing on refusal. LoadPIG replaces the caller's set only after the new one is
// complete. The text functions at the end only read what a load, or a refused candidate, left
// behind.
TTexture TTexture::CreateFromPIG(const BitmapHeader& header) {
    TTexture texture;
    texture.Header = header;
    texture.EntryName = EntryNameOf(header.Name);
    texture.Width = header.Width();
    texture.Height = header.Height();
    return texture;
}

// Damage and Rate keep their defaults here; the body check at the end of ReadPIG works on the
// finished list.
TSound TSound::CreateFromPIG(const SoundHeader& header) {
    TSound sound;
    sound.Header = header;
    sound.EntryName = EntryNameOf(header.Name);
    return sound;
}

const BinaryFile& ResourceSet::PigFile() const {
    // The returned reference points into the set, so it must not outlive the set.
    if (!OpenFile) {
        ThrowIoError(ENOENT, MainPIG);
    }
    return *OpenFile;
}

namespace {

// The bytes the file holds from `position` on, at most `count`.
std::vector<std::uint8_t> ReadUpTo(const BinaryFile& file, std::int64_t fileSize,
                                   std::int64_t position, std::size_t count) {
    // Besides giving an empty result at the end of the file, this keeps the difference below from
    // going negative, which the cast would turn into a huge count. With 100 bytes in the file,
    // position 90 and count 64, 10 bytes are read.
    if (position >= fileSize) {
        return {};
    }
    return file.ReadAt(position, static_cast<std::size_t>(std::min<std::int64_t>(
                                     fileSize - position, std::int64_t(count))));
}

// Only a compressed 640-wide body's first bytes tell how tall its picture is (PigBodySize.h);
// every other picture is as tall as its height byte, and so is one whose body cannot be read here
// (the body's reader reports that when it is used).
std::uint16_t TrueHeight(const BinaryFile& file, std::int64_t fileSize, std::int64_t dataAreaStart,
                         const BitmapHeader& header) {
    const std::size_t probe = RowProbeSize(header);
    // A negative Offset would aim the read before the data area. One past the end needs no test
    // here, since ReadUpTo then returns no bytes.
    if (probe == 0 || header.Offset < 0) {
        return header.Height();
    }
    return static_cast<std::uint16_t>(
        PictureRows(header, ReadUpTo(file, fileSize, dataAreaStart + header.Offset, probe)));
}

} // namespace

PigCandidate IdentifyPIG(BinaryFile file) {
    PigCandidate candidate;
    candidate.Path = file.Path();
    try {
        const std::int64_t size = file.Size();
        const std::vector<std::uint8_t> leading = ReadUpTo(file, size, 0, PigProbeSize);
        const std::int32_t countsAt = DirectoryOffsetOf(leading);
        // An offset of 0 puts the counts in the bytes already read, so a second read is made only
        // for a directory further into the file.
        const std::vector<std::uint8_t> counts =
            countsAt == 0 ? leading : ReadUpTo(file, size, countsAt, PigProbeSize);
        candidate.Identity = IdentifyPig(leading, counts, size);
    } catch (const IoError&) {
        // Unreadable: not accepted.
    }
    // Done after the try block, so a file that opened but could not be read still arrives with
    // File set. PigRefusalText relies on that to tell it from one that never opened.
    candidate.File.emplace(std::move(file));
    return candidate;
}

PigCandidate OpenPIG(const std::string& path) {
    try {
        return IdentifyPIG(BinaryFile::OpenRead(path));
    } catch (const IoError&) {
        // Only the path survives a failed open, not the error, which is why PigRefusalText has to
        // ask the file system again.
        PigCandidate refused;
        refused.Path = path;
        return refused;
    }
}

ResourceSet ReadPIG(PigCandidate candidate) {
    if (!candidate.Accepted() || !candidate.File) {
        throw std::invalid_argument("ReadPIG: " + candidate.Path + " was not accepted");
    }
    // Refers into the candidate, so every read through it must come before File is moved into the
    // set below.
    const BinaryFile& file = *candidate.File;
    const PigIdentity& identity = candidate.Identity;
    const Parsed<std::size_t> headersSize = DirectoryHeadersSize(identity);
    // The fault carries no path, so it is added here, before the size is used as the length of a
    // read.
    if (const InputFault* fault = headersSize.Fault()) {
        throw DataError(fault->Text, candidate.Path);
    }
    const PigDirectory directory =
        ReadPigDirectory(identity, file.ReadAt(DirectoryHeadersStart(identity), *headersSize));

    ResourceSet set;
    set.Layout = directory.Layout;
    set.DirectoryOffset = directory.DirectoryOffset;
    set.ResVersion = identity.Kind == PigKind::LaterGame   ? LaterGameVersion
                     : identity.Kind == PigKind::Version14 ? 1.4
                                                           : 1.0;
    set.DataAreaStart = directory.DataAreaStart();
    const std::int64_t fileSize = file.Size();
    set.TextureList.reserve(directory.Bitmaps.size());
    for (const BitmapHeader& header : directory.Bitmaps) {
        TTexture texture = TTexture::CreateFromPIG(header);
        // Replaces the height CreateFromPIG took from the header, as only the file can show a
        // taller picture: a height of 224 with a wide row table becomes 224 + 256 = 480.
        texture.Height = TrueHeight(file, fileSize, set.DataAreaStart, header);
        set.TextureList.push_back(std::move(texture));
    }
    set.SoundList.reserve(directory.Sounds.size());
    for (const SoundHeader& header : directory.Sounds) {
        set.SoundList.push_back(TSound::CreateFromPIG(header));
    }
    set.MainPIG = candidate.Path;
    set.ResFileDir = DirectoryPart(candidate.Path);
    set.ResourcesChanged = false;
    // CheckBodies gets nothing but the set, so the records, DataAreaStart and the open file must
    // all be in place before it runs.
    set.OpenFile = std::move(candidate.File);
    CheckBodies(set);
    return set;
}

std::optional<ResourceSet> ReadPIG(const std::string& path) {
    PigCandidate candidate = OpenPIG(path);
    if (!candidate.Accepted()) {
        return std::nullopt;
    }
    // Passing the candidate on, not the path, means the directory comes from the very file that
    // was identified, even if the name has since been given to another.
    return ReadPIG(std::move(candidate));
}

bool LoadPIG(ResourceSet& set, const std::string& path) {
    std::optional<ResourceSet> loaded = ReadPIG(path);
    if (!loaded) {
        return false;
    }
    // The old records and open file go here, so pointers into the previous lists are no longer
    // valid.
    set = std::move(*loaded);
    return true;
}

std::string LayoutText(const ResourceSet& set) {
    // Tested before Layout, because a set that holds only sounds has its own wording.
    if (set.Holder != SoundHolder::ResourceFile) {
        return SoundHolderText(set);
    }
    if (set.Layout == HeaderLayout::LaterGame) {
        // The cast drops the decimals, so 2.0 is shown as "2".
        return "Descent 2, version " + IntToText(static_cast<std::int32_t>(set.ResVersion));
    }
    return "version " + RealToText(set.ResVersion, 3, 1);
}

std::string ResourceFileLine(const ResourceSet& set) {
    return "Current resource file: " + set.MainPIG + " (" + LayoutText(set) + ")";
}

std::string NotAPigFileText(const std::string& path) {
    return path + " is not a Descent PIG file";
}

std::string PigRefusalText(const PigCandidate& candidate) {
    // A name with nothing behind it (a dangling link among them) is no refused file at all. A
    // folder on the way that cannot be searched sets the error instead: that name may exist.
    std::error_code unknown;
    // The order matters: exists() fills in the error that the last test reads. A candidate with an
    // open file skips the lookup altogether.
    if (!candidate.File && !std::filesystem::exists(candidate.Path, unknown) && !unknown) {
        return "No such file: " + candidate.Path;
    }
    const PigIdentity& identity = candidate.Identity;
    if (identity.Kind == PigKind::LaterGame) {
        const std::string damaged = candidate.Path + " is a damaged Descent 2 resource file: ";
        switch (identity.Refusal) {
        case PigRefusal::UnknownVersion:
            return candidate.Path + " is a Descent 2 resource file of version " +
                   IntToText(identity.Version) + ", which this version does not read (it reads " +
                   "version " + IntToText(LaterGameVersion) + ")";
        case PigRefusal::TooShort:
            return damaged + "it ends before its bitmap count";
        case PigRefusal::HeadersOutside:
            // This one refusal covers two faults, and the sign of the count tells them apart.
            return identity.BitmapCount < 0
                       ? damaged + "its bitmap count is negative (" +
                             IntToText(identity.BitmapCount) + ")"
                       : damaged + "the headers of its " + IntToText(identity.BitmapCount) +
                             " bitmaps run past its end";
        // Any other refusal leaves the switch and gets the general text below.
        default:
            break;
        }
    }
    return NotAPigFileText(candidate.Path);
}

std::string EntryTitle(const TTexture& texture) {
    // A frame number of 0 or less adds no suffix; frame 3 adds " (frame 3)".
    const int frame = texture.Header.AnimationFrame();
    return "Bitmap " + texture.EntryName +
           (frame > 0 ? " (frame " + IntToText(frame) + ")" : std::string());
}

std::string EntryTitle(const TSound& sound) {
    return "Sound " + sound.EntryName;
}

// Does not test HighResolution() itself; the caller decides when the message applies.
std::string HighResolutionReplaceText(const TTexture& texture) {
    return EntryTitle(texture) + " is a high-resolution picture (" + IntToText(texture.Width) +
           " x " + IntToText(texture.Height) + "), which this version cannot replace";
}

// Likewise leaves the Packed() test to the caller.
std::string PackedSoundText(const TSound& sound) {
    return EntryTitle(sound) +
           " is stored packed (4 bits a sample) and cannot be played or converted";
}

} // namespace quorvel
