// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/dsnd/SoundFile.h"

#include "common/ByteWriter.h"
#include "formats/SignedFile.h"

namespace quorvel {

// Wraps the sound table in a signature and a version. Reading checks both before ReadSoundTable
// gets the rest; writing puts them ahead of the bytes from EncodeSoundTable.
Parsed<std::vector<StoredSound>> ReadSoundFile(std::span<const std::uint8_t> bytes) {
    const Parsed<std::int32_t> version = SignedFileVersion(bytes, "DSND", "sound file");
    if (const InputFault* fault = version.Fault()) {
        return *fault;
    }
    if (*version != SoundFileVersion) {
        return InputFault{"The sound file has version " + std::to_string(*version) +
                          "; only version 1 is read"};
    }
    // Passes on only what follows the start, since ReadSoundTable expects the count as its first
    // bytes.
    return ReadSoundTable(bytes.subspan(SignedFileStartSize), "The sound file");
}

std::vector<std::uint8_t> EncodeSoundFile(std::span<const StoredSound> sounds) {
    ByteWriter writer;
    writer.Tag("DSND");
    writer.I32(SoundFileVersion);
    writer.Put(EncodeSoundTable(sounds));
    return writer.Release();
}

} // namespace quorvel
