#include "editor/core/SavePIG.h"

#include "common/AtomicFile.h"
#include "common/BinaryFile.h"
#include "common/ByteWriter.h"
#include "common/DataError.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "editor/core/BodyAccess.h"

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

constexpr std::size_t TransferPiece = 64000;
constexpr int ProgressStep = 10;

// Where the body of one entry comes from and goes to.
struct BodyPlan {
    std::int64_t sourcePosition = 0; // absolute, in MainPIG; unused with a replacement
    std::int32_t size = 0;
};

struct SavePlan {
    std::vector<BitmapHeader> bitmapHeaders;
    std::vector<BodyPlan> bitmapBodies;
    std::vector<SoundHeader> soundHeaders;
    std::vector<BodyPlan> soundBodies;
};

// A replaced bitmap's header describes its replacement, so that it reads back as the same record.
// Every other header is written exactly as it was read, whatever its frame byte, width byte and
// flags say.
BitmapHeader HeaderToWrite(const TTexture& texture) {
    if (!texture.ReplacementData) {
        return texture.Header;
    }
    if (FitOfWidth(texture.Width, texture.Header.Frame) == WidthFit::TooWideForTheWidthByte ||
        texture.Height > MaxBitmapHeight) {
        throw DataError(EntryTitle(texture) + " is " + IntToText(texture.Width) + " x " +
                        IntToText(texture.Height) + " pixels, which its header cannot hold");
    }
    return texture.Header.WithPictureSize(texture.Width, texture.Height);
}

std::string NamedText(const std::string& entry, const std::exception& error) {
    return entry.empty() ? std::string(error.what()) : entry + ": " + error.what();
}

// Runs `step` on the source file. A failure there is the source's: marked so that its report
// names the source and not the file written, with `entry` in front of its text when one is given.
// A read carries the source's path already; a data fault found without the file at hand (a size
// word that is too small) gets it here.
template <typename Step>
auto OnSource(const ResourceSet& set, const std::string& entry, Step&& step) {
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

// The next body's Offset, which must fit the header's int32.
std::int32_t TakeOffset(std::int64_t& runningOffset, std::int32_t size) {
    if (runningOffset > std::numeric_limits<std::int32_t>::max()) {
        throw DataError("The resource file would grow beyond 2 GB");
    }
    const auto offset = static_cast<std::int32_t>(runningOffset);
    runningOffset += size;
    return offset;
}

// Every size and every source range is checked here, before anything is written.
SavePlan PlanSave(const ResourceSet& set, BinaryFile& source) {
    SavePlan plan;
    std::int64_t runningOffset = 0;
    for (const TTexture& texture : set.TextureList) {
        BitmapHeader header = HeaderToWrite(texture);
        const BodyPlan body{set.DataAreaStart + texture.Header.Offset, BodySize(set, texture, [&] {
                                return TextureBodySize(source, set.DataAreaStart, texture);
                            })};
        header.Offset = TakeOffset(runningOffset, body.size);
        plan.bitmapHeaders.push_back(header);
        plan.bitmapBodies.push_back(body);
    }
    for (const TSound& sound : set.SoundList) {
        SoundHeader header = sound.Header;
        const BodyPlan body{set.DataAreaStart + sound.Header.Offset, BodySize(set, sound, [&] {
                                return SoundBodySize(source, set.DataAreaStart, sound);
                            })};
        header.Offset = TakeOffset(runningOffset, body.size);
        plan.soundHeaders.push_back(header);
        plan.soundBodies.push_back(body);
    }
    return plan;
}

// Copies `size` bytes of the source from `position`; a failing read there is the source's, named
// after `entry` when one is given.
void CopyRange(const ResourceSet& set, BinaryFile& source, const std::string& entry,
               std::int64_t position, std::int64_t size, BinaryFile& destination,
               std::vector<std::uint8_t>& buffer) {
    OnSource(set, entry, [&] { source.Seek(position); });
    while (size > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(size, TransferPiece));
        OnSource(set, entry, [&] { source.Read(std::span(buffer.data(), piece)); });
        destination.Write(std::span(buffer.data(), piece));
        size -= static_cast<std::int64_t>(piece);
    }
}

template <typename Record>
void WriteBody(const ResourceSet& set, const Record& record, const BodyPlan& body,
               BinaryFile& source, BinaryFile& destination, std::vector<std::uint8_t>& buffer) {
    if (record.ReplacementData) {
        destination.Write(
            std::span(record.ReplacementData->data(), static_cast<std::size_t>(body.size)));
    } else {
        CopyRange(set, source, EntryTitle(record), body.sourcePosition, body.size, destination,
                  buffer);
    }
}

void WriteInt32(BinaryFile& destination, std::int32_t value) {
    const auto bytes = I32Bytes(value);
    destination.Write(std::span(bytes));
}

void WriteNewFile(const ResourceSet& set, const SavePlan& plan, BinaryFile& source,
                  BinaryFile& destination, const SaveProgress& progress) {
    std::vector<std::uint8_t> buffer(TransferPiece);
    // A version 1.4 file keeps everything before its directory, its first word included.
    if (set.DirectoryOffset > 0) {
        CopyRange(set, source, "", 0, set.DirectoryOffset, destination, buffer);
    }
    const auto bitmapCount = static_cast<std::int32_t>(set.TextureList.size());
    const auto soundCount = static_cast<std::int32_t>(set.SoundList.size());
    WriteInt32(destination, bitmapCount);
    WriteInt32(destination, soundCount);
    for (const BitmapHeader& header : plan.bitmapHeaders) {
        const auto bytes = header.Encode();
        destination.Write(std::span(bytes));
    }
    for (const SoundHeader& header : plan.soundHeaders) {
        const auto bytes = header.Encode();
        destination.Write(std::span(bytes));
    }
    for (std::int32_t i = 0; i < bitmapCount; ++i) {
        WriteBody(set, set.TextureList[std::size_t(i)], plan.bitmapBodies[std::size_t(i)], source,
                  destination, buffer);
        if (i % ProgressStep == 0 && progress) {
            progress(i);
        }
    }
    for (std::int32_t i = 0; i < soundCount; ++i) {
        WriteBody(set, set.SoundList[std::size_t(i)], plan.soundBodies[std::size_t(i)], source,
                  destination, buffer);
        if (i % ProgressStep == 0 && progress) {
            progress(bitmapCount + i);
        }
    }
}

void Commit(ResourceSet& set, const SavePlan& plan, const std::string& path) {
    for (std::size_t i = 0; i < set.TextureList.size(); ++i) {
        TTexture& texture = set.TextureList[i];
        texture.Header = plan.bitmapHeaders[i];
        texture.DataSize = plan.bitmapBodies[i].size;
        texture.ReplacementData.reset();
    }
    for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
        TSound& sound = set.SoundList[i];
        sound.Header = plan.soundHeaders[i];
        sound.ReplacementData.reset();
    }
    set.MainPIG = path;
    set.ResourcesChanged = false;
}

} // namespace

std::int32_t SaveMeterMaximum(const ResourceSet& set) {
    return static_cast<std::int32_t>(set.TextureList.size() + set.SoundList.size());
}

void SavePIG(ResourceSet& set, const std::string& path, const SaveProgress& progress) {
    BinaryFile source = OnSource(set, "", [&] { return BinaryFile::OpenRead(set.MainPIG); });
    const SavePlan plan = PlanSave(set, source);

    AtomicFile destination(path);
    WriteNewFile(set, plan, source, destination.File(), progress);
    OnSource(set, "", [&] { source.Close(); });
    destination.Commit();
    Commit(set, plan, path);
}

} // namespace quorvel
