// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/SavePIG.h"

#include "common/AtomicFile.h"
#include "common/BinaryFile.h"
#include "common/DataError.h"
#include "common/FileFault.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/sounds/SoundCollection.h"
#include "formats/pig/PigLayout.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace quorvel {

namespace {

// The buffer of a copy that the kernel does not do, and the piece it copies between two progress
// reports.
constexpr std::int64_t TransferPiece = 1 << 20;
constexpr std::int64_t KernelPiece = 8 << 20;
constexpr int ProgressStep = 10;
constexpr std::int64_t PageSize = 4096;

// Where the body of one entry comes from and goes to.
struct BodyPlan {
    std::int64_t sourcePosition = 0; // absolute, in the set's open file; unused with a replacement
    std::int32_t size = 0;
    bool shared = false; // the same body as an earlier entry's, written once with that one
};

// Where the bodies of the file read so far went in the new one: entries of the source that share
// one body (the same bytes, the same size) share it in the new file too, so that a save never
// multiplies it.
class BodyPlacement {
public:
    // The new Offset of a body from the source, and whether it is one placed before.
    std::pair<std::int32_t, bool> Place(BodyPlan body) {
        if (body.size > 0) {
            const auto [at, added] = placed_.try_emplace({body.sourcePosition, body.size}, 0);
            if (!added) {
                return {at->second, true};
            }
            at->second = offsets_.Next(body.size);
            return {at->second, false};
        }
        return {offsets_.Next(body.size), false};
    }

    // The new Offset of a replacement.
    std::int32_t PlaceNew(std::int32_t size) { return offsets_.Next(size); }

private:
    PackedOffsets offsets_;
    std::map<std::pair<std::int64_t, std::int32_t>, std::int32_t> placed_;
};

// The new file's directory, its Offsets those of the bodies laid back to back in list order, and
// where each body comes from.
struct SavePlan {
    PigDirectory directory;
    std::vector<BodyPlan> bitmapBodies;
    std::vector<BodyPlan> soundBodies;
};

std::string NamedText(const std::string& entry, const std::exception& error) {
    return entry.empty() ? std::string(error.what()) : entry + ": " + error.what();
}

// Runs `step` on the source file. A failure there is the source's: marked so that its report
// names the source and not the file written, with `entry` in front of its text when one is given.
// A read carries the source's path already; a data fault found without the file at hand (a size
// word that is too small) gets it here.
template <typename Step>
decltype(auto) OnSource(const ResourceSet& set, const std::string& entry, Step&& step) {
    try {
        return step();
    } catch (const IoError& error) {
        IoError named(NamedText(entry, error), error.Path(), error.SystemError());
        named.MarkInSourceFile();
        throw named;
    } catch (const DataError& error) {
        DataError named(NamedText(entry, error), error.Path().empty() ? set.MainPIG : error.Path());
        named.MarkInSourceFile();
        throw named;
    }
}

// The size of an entry's body: from its replacement, or checked in the source file, whose faults
// (BodyAccess names the entry) are the source's.
template <typename Record, typename SizeOf>
std::int32_t BodySize(const ResourceSet& set, const Record& record, SizeOf&& sizeOf) {
    if (record.ReplacementData) {
        return sizeOf();
    }
    return OnSource(set, "", sizeOf);
}

// Every size and every source range is checked here, before anything is written.
SavePlan PlanSave(const ResourceSet& set, const BinaryFile& file) {
    SavePlan plan;
    plan.directory.Layout = set.Layout;
    plan.directory.DirectoryOffset = set.DirectoryOffset;
    BodySource source(file, SizeWordReads::ReadingAhead);
    BodyPlacement placement;
    const auto place = [&](const auto& record, BodyPlan& body) {
        if (record.ReplacementData) {
            return placement.PlaceNew(body.size);
        }
        const auto [offset, shared] = placement.Place(body);
        body.shared = shared;
        return offset;
    };
    for (const TTexture& texture : set.TextureList) {
        BitmapHeader header = WrittenHeader(texture);
        BodyPlan body{set.DataAreaStart + texture.Header.Offset, BodySize(set, texture, [&] {
                          return TextureBodySize(source, set.DataAreaStart, texture);
                      })};
        header.Offset = place(texture, body);
        plan.directory.Bitmaps.push_back(header);
        plan.bitmapBodies.push_back(body);
    }
    for (const TSound& sound : set.SoundList) {
        SoundHeader header = sound.Header;
        BodyPlan body{set.DataAreaStart + sound.Header.Offset, BodySize(set, sound, [&] {
                          return SoundBodySize(source, set.DataAreaStart, sound);
                      })};
        header.Offset = place(sound, body);
        plan.directory.Sounds.push_back(header);
        plan.soundBodies.push_back(body);
    }
    return plan;
}

// Writes the bodies in file order, bitmaps then sounds, each from its replacement or from the
// source. Bodies that were not replaced and lie back to back in the source (the usual case: a
// file saved by this program) are copied as one range, inside the kernel where the file systems
// offer it; what it does not copy goes through a large buffer, read entry by entry, so that a
// failing read names the entry whose body it is. The progress values are those of a copy body by
// body, each reported once its body is written.
class BodyWriter {
public:
    BodyWriter(const ResourceSet& set, const SavePlan& plan, const BinaryFile& source,
               BinaryFile& destination, const SaveProgress& progress)
        : set_(set), plan_(plan), source_(source), destination_(destination), progress_(progress),
          buffer_(TransferPiece) {}

    // The bytes before the directory, which belong to no entry.
    void CopyLeadingBytes(std::int64_t size) { CopyThroughBuffer(0, size, std::nullopt); }

    // True when the source holds exactly these bytes at the position.
    bool SourceHolds(std::int64_t position, std::span<const std::uint8_t> bytes) {
        if (bytes.size() > buffer_.size()) {
            return false;
        }
        const auto held = std::span(buffer_.data(), bytes.size());
        OnSource(set_, "", [&] { source_.ReadAt(position, held); });
        return std::equal(held.begin(), held.end(), bytes.begin());
    }

    // `fromStart`: the new file's bytes before the bodies are the source's own, and the first
    // body, not replaced, follows them there; they are copied with the first run of bodies.
    void WriteBodies(bool fromStart = false) {
        const std::size_t total = Count();
        std::size_t entry = 0;
        if (fromStart) {
            const std::size_t last = RunEnd(0);
            CopyRun(0, last, 0);
            entry = last;
        }
        while (entry < total) {
            if (Body(entry).shared) {
                Done(entry++);
                continue;
            }
            if (const auto* replacement = Replacement(entry)) {
                destination_.Write(std::span(replacement->data(), Size(entry)));
                Done(entry++);
                continue;
            }
            const std::size_t last = RunEnd(entry);
            CopyRun(entry, last);
            entry = last;
        }
    }

private:
    std::size_t Count() const { return plan_.bitmapBodies.size() + plan_.soundBodies.size(); }

    // The end of the run of entries from `first` (one from the source) whose bodies lie back to
    // back in the source, each written here.
    std::size_t RunEnd(std::size_t first) const {
        std::size_t last = first + 1;
        while (last < Count() && !Replacement(last) && !Body(last).shared &&
               Start(last) == End(last - 1)) {
            ++last;
        }
        return last;
    }
    bool IsBitmap(std::size_t entry) const { return entry < plan_.bitmapBodies.size(); }
    std::size_t SoundIndex(std::size_t entry) const { return entry - plan_.bitmapBodies.size(); }

    const BodyPlan& Body(std::size_t entry) const {
        return IsBitmap(entry) ? plan_.bitmapBodies[entry] : plan_.soundBodies[SoundIndex(entry)];
    }
    std::int64_t Start(std::size_t entry) const { return Body(entry).sourcePosition; }
    std::int64_t End(std::size_t entry) const { return Start(entry) + Body(entry).size; }
    std::size_t Size(std::size_t entry) const { return static_cast<std::size_t>(Body(entry).size); }

    const std::vector<std::uint8_t>* Replacement(std::size_t entry) const {
        const auto& data = IsBitmap(entry) ? set_.TextureList[entry].ReplacementData
                                           : set_.SoundList[SoundIndex(entry)].ReplacementData;
        return data ? &*data : nullptr;
    }

    std::string Title(std::size_t entry) const {
        return IsBitmap(entry) ? EntryTitle(set_.TextureList[entry])
                               : EntryTitle(set_.SoundList[SoundIndex(entry)]);
    }

    void Done(std::size_t entry) const {
        const std::size_t local = IsBitmap(entry) ? entry : SoundIndex(entry);
        if (local % ProgressStep == 0 && progress_) {
            progress_(static_cast<std::int32_t>(entry));
        }
    }

    // Entries first .. last - 1, back to back in the source; from `from` on when given, where
    // the bytes before the first entry are the new file's too.
    void CopyRun(std::size_t first, std::size_t last,
                 std::optional<std::int64_t> from = std::nullopt) {
        std::int64_t position = from.value_or(Start(first));
        const std::int64_t end = End(last - 1);
        std::size_t next = first; // the first entry not reported yet
        const auto reportWritten = [&](std::int64_t upTo) {
            while (next < last && End(next) <= upTo) {
                Done(next++);
            }
        };
        // Where the source's pages line up with the new file's (a save without replacements
        // writes every byte where it was read from), the bytes up to the new file's next page
        // boundary go through the buffer and the kernel copies the rest: it copies whole pages,
        // and writes them back, faster than pieces of pages. Bodies moved by other than whole
        // pages (behind a replacement of another size) all go through the buffer: the kernel's
        // copy of them took half as long again, and the flush of the new file a third longer.
        const bool pagesLineUp = (position - destination_.Position()) % PageSize == 0;
        const std::int64_t intoPage = destination_.Position() % PageSize;
        if (!pagesLineUp || intoPage != 0) {
            const std::int64_t head =
                pagesLineUp ? std::min(end - position, PageSize - intoPage) : end - position;
            CopyThroughBuffer(position, head, next, reportWritten);
            position += head;
        }
        while (position < end) {
            const std::int64_t piece = std::min<std::int64_t>(end - position, KernelPiece);
            const std::int64_t copied = destination_.CopyInKernel(source_, position, piece);
            if (copied < piece) {
                CopyThroughBuffer(position + copied, piece - copied, next, reportWritten);
            }
            position += piece;
            reportWritten(position);
        }
        while (next < last) {
            Done(next++);
        }
    }

    // `size` bytes from `position`, in pieces of the buffer's size; `entry` is the first entry
    // they may lie in (none for bytes that belong to no entry). A piece that cannot be read is
    // read again entry by entry, so that the failure names the entry whose body it is.
    // `written` is called with the position reached after each piece.
    void CopyThroughBuffer(std::int64_t position, std::int64_t size,
                           std::optional<std::size_t> entry,
                           const std::function<void(std::int64_t)>& written = nullptr) {
        const std::int64_t end = position + size;
        while (position < end) {
            const std::int64_t pieceEnd = std::min<std::int64_t>(end, position + TransferPiece);
            const auto piece =
                std::span(buffer_.data(), static_cast<std::size_t>(pieceEnd - position));
            if (!entry) {
                OnSource(set_, "", [&] { source_.ReadAt(position, piece); });
            } else if (!ReadWhole(position, piece)) {
                ReadEntryByEntry(position, piece, *entry);
            }
            destination_.Write(piece);
            position = pieceEnd;
            if (written) {
                written(position);
            }
        }
    }

    bool ReadWhole(std::int64_t position, std::span<std::uint8_t> piece) const {
        try {
            source_.ReadAt(position, piece);
            return true;
        } catch (const FileFault&) {
            return false;
        }
    }

    // `piece` from `position` read in parts that end where an entry's body ends, from `entry`
    // on: a failing read is the source's, in the entry it names.
    void ReadEntryByEntry(std::int64_t position, std::span<std::uint8_t> piece,
                          std::size_t entry) const {
        const std::int64_t end = position + static_cast<std::int64_t>(piece.size());
        std::size_t done = 0;
        while (position < end) {
            while (End(entry) <= position) {
                ++entry;
            }
            const std::int64_t partEnd = std::min(end, End(entry));
            const auto part = piece.subspan(done, static_cast<std::size_t>(partEnd - position));
            OnSource(set_, Title(entry), [&] { source_.ReadAt(position, part); });
            done += part.size();
            position = partEnd;
        }
    }

    const ResourceSet& set_;
    const SavePlan& plan_;
    const BinaryFile& source_;
    BinaryFile& destination_;
    const SaveProgress& progress_;
    std::vector<std::uint8_t> buffer_;
};

void WriteNewFile(const ResourceSet& set, const SavePlan& plan, const BinaryFile& source,
                  BinaryFile& destination, const SaveProgress& progress) {
    BodyWriter writer(set, plan, source, destination, progress);
    const std::vector<std::uint8_t> directory = EncodePigDirectory(plan.directory);
    // A save that leaves the directory as it was (nothing replaced, every body where it lay: a
    // file saved by this program) copies the file from its start in one run with the bodies,
    // which the kernel does faster than a written directory and a copy behind it.
    const std::int64_t bodiesStart = plan.directory.DataAreaStart();
    const bool bitmapFirst = !set.TextureList.empty();
    if (bitmapFirst || !set.SoundList.empty()) {
        const BodyPlan& first = bitmapFirst ? plan.bitmapBodies.front() : plan.soundBodies.front();
        const bool replaced = bitmapFirst ? set.TextureList.front().ReplacementData.has_value()
                                          : set.SoundList.front().ReplacementData.has_value();
        if (!replaced && first.sourcePosition == bodiesStart &&
            writer.SourceHolds(set.DirectoryOffset, directory)) {
            writer.WriteBodies(true);
            return;
        }
    }
    // A version 1.4 file keeps everything before its directory, its first word included.
    if (set.DirectoryOffset > 0) {
        writer.CopyLeadingBytes(set.DirectoryOffset);
    }
    destination.Write(directory);
    writer.WriteBodies();
}

void Commit(ResourceSet& set, const SavePlan& plan, const std::string& path, BinaryFile saved) {
    for (std::size_t i = 0; i < set.TextureList.size(); ++i) {
        TTexture& texture = set.TextureList[i];
        texture.Header = plan.directory.Bitmaps[i];
        texture.DataSize = plan.bitmapBodies[i].size;
        texture.Damage = BodyDamage::None; // every body was read or replaced for the new file
        texture.ReplacementData.reset();
    }
    for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
        TSound& sound = set.SoundList[i];
        sound.Header = plan.directory.Sounds[i];
        sound.Damage = BodyDamage::None;
        sound.ReplacementData.reset();
    }
    set.MainPIG = path;
    set.ResourcesChanged = false;
    set.OpenFile = std::move(saved);
}

} // namespace

BitmapHeader WrittenHeader(const TTexture& texture) {
    if (!texture.ReplacementData) {
        return texture.Header;
    }
    if (FitOfWidth(texture.Width, texture.Header) == WidthFit::TooWideForTheWidthByte ||
        texture.Height > texture.Header.MaxHeight()) {
        throw DataError(EntryTitle(texture) + " is " + IntToText(texture.Width) + " x " +
                        IntToText(texture.Height) + " pixels, which its header cannot hold");
    }
    return texture.Header.WithPictureSize(texture.Width, texture.Height);
}

std::int32_t SaveMeterMaximum(const ResourceSet& set) {
    return static_cast<std::int32_t>(set.TextureList.size() + set.SoundList.size());
}

void SavePIG(ResourceSet& set, const std::string& path, const SaveProgress& progress) {
    if (set.Holder != SoundHolder::ResourceFile) {
        SaveSoundCollection(set, path, progress);
        return;
    }
    const BinaryFile& source =
        OnSource(set, "", [&]() -> const BinaryFile& { return set.PigFile(); });
    const SavePlan plan = PlanSave(set, source);

    AtomicFile destination(path);
    WriteNewFile(set, plan, source, destination.File(), progress);
    // The set goes on reading the file it wrote, through a descriptor of its own: the name may
    // be replaced or removed any time after the rename.
    BinaryFile saved = destination.File().Duplicate();
    destination.Commit();
    Commit(set, plan, path, std::move(saved));
}

} // namespace quorvel
