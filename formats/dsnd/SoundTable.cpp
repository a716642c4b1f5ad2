// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/dsnd/SoundTable.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/DataError.h"

#include <limits>
#include <stdexcept>

namespace quorvel {

// Reads and writes the counted sound table. Reading goes from the count to the headers and then to
// the bodies, with each declared number checked against the bytes present before it is used.
// Writing checks and totals the bodies first, then lays them out afresh, so the offsets that were
// read do not affect the output.
Parsed<std::vector<StoredSound>> ReadSoundTable(std::span<const std::uint8_t> bytes,
                                                const std::string& what) {
    ByteReader reader(bytes);
    if (reader.Remaining() < 4) {
        return InputFault{what + " ends before its sound count"};
    }
    const std::int32_t count = reader.I32();
    // The sign is tested before the cast, which would turn -1 into a huge count. Dividing the
    // bytes left avoids a product that could overflow: 50 bytes hold 2 headers of 20, so a count
    // of 3 is refused.
    if (count < 0 || std::size_t(count) > reader.Remaining() / SoundHeaderSize) {
        return InputFault{what + " declares " + std::to_string(count) + " sounds; the " +
                          std::to_string(reader.Remaining()) + " bytes behind the count hold " +
                          std::to_string(reader.Remaining() / SoundHeaderSize) + " headers"};
    }
    std::vector<StoredSound> sounds(static_cast<std::size_t>(count));
    for (StoredSound& sound : sounds) {
        sound.Header = SoundHeader::Decode(reader.Take(SoundHeaderSize).first<SoundHeaderSize>());
    }
    // Offsets count from here, the end of the headers: byte 44 for two sounds.
    const std::span<const std::uint8_t> data = bytes.subspan(reader.Position());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        StoredSound& sound = sounds[i];
        // Widened to 64 bits so that adding a size to a large offset cannot wrap and pass the
        // check below.
        const std::int64_t offset = sound.Header.Offset;
        const std::int64_t size = sound.Header.StoredSize();
        if (offset < 0 || size < 0 || offset + size > std::int64_t(data.size())) {
            return InputFault{what + ": sound " + std::to_string(i + 1) + " (" +
                              EntryNameOf(sound.Header.Name) + ", " + std::to_string(size) +
                              " bytes at offset " + std::to_string(offset) +
                              ") does not lie inside the " + std::to_string(data.size()) +
                              " bytes of sound data"};
        }
        const auto body = data.subspan(std::size_t(offset), std::size_t(size));
        // The body is copied, so the result does not depend on `bytes` staying alive.
        sound.Body.assign(body.begin(), body.end());
    }
    return sounds;
}

std::vector<std::uint8_t> EncodeSoundTable(std::span<const StoredSound> sounds) {
    std::size_t total = 4 + SoundHeaderSize * sounds.size();
    for (const StoredSound& sound : sounds) {
        if (sound.Header.StoredSize() < 0 ||
            sound.Body.size() != std::size_t(sound.Header.StoredSize())) {
            throw std::invalid_argument("sound " + EntryNameOf(sound.Header.Name) + ": a body of " +
                                        std::to_string(sound.Body.size()) +
                                        " bytes under a header that stores " +
                                        std::to_string(sound.Header.StoredSize()));
        }
        total += sound.Body.size();
    }
    // Checked before the offsets are added up, so the int32 sums and casts below cannot overflow.
    if (total > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        throw DataError("The sound table would grow beyond 2 GB");
    }
    ByteWriter writer(total);
    writer.I32(static_cast<std::int32_t>(sounds.size()));
    std::int32_t offset = 0;
    for (const StoredSound& sound : sounds) {
        SoundHeader header = sound.Header;
        // Bodies of 100, 50 and 30 bytes get the offsets 0, 100 and 150. The change is made to a
        // copy; the caller's header keeps its offset.
        header.Offset = offset;
        writer.Put(header.Encode());
        offset += static_cast<std::int32_t>(sound.Body.size());
    }
    // A second pass in the same order, because the headers come before the first body and the
    // offsets count on that order.
    for (const StoredSound& sound : sounds) {
        writer.Put(sound.Body);
    }
    return writer.Release();
}

} // namespace quorvel
