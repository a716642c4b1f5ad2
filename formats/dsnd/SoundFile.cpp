// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/dsnd/SoundFile.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace quorvel {

Parsed<std::vector<StoredSound>> ReadSoundFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || !ByteReader(bytes).Tag("DSND")) {
        return InputFault{"Not a sound file (it does not start with \"DSND\")"};
    }
    if (bytes.size() < SoundFileStartSize) {
        return InputFault{"The sound file ends before its version"};
    }
    ByteReader reader(bytes);
    reader.Skip(4);
    const std::int32_t version = reader.I32();
    if (version != SoundFileVersion) {
        return InputFault{"The sound file has version " + std::to_string(version) +
                          "; only version 1 is read"};
    }
    return ReadSoundTable(bytes.subspan(SoundFileStartSize), "The sound file");
}

std::vector<std::uint8_t> EncodeSoundFile(std::span<const StoredSound> sounds) {
    ByteWriter writer;
    writer.Tag("DSND");
    writer.I32(SoundFileVersion);
    writer.Put(EncodeSoundTable(sounds));
    return writer.Release();
}

} // namespace quorvel
