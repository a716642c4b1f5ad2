// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/SignedFile.h"

#include "common/ByteReader.h"

namespace quorvel {

// Tests the signature before the full length, so a file of 6 bytes that begins with the tag is
// told that it ends before its version, not that it is of another kind.
Parsed<std::int32_t> SignedFileVersion(std::span<const std::uint8_t> bytes, const char (&tag)[5],
                                       const std::string& noun) {
    if (bytes.size() < 4 || !ByteReader(bytes).Tag(tag)) {
        return InputFault{"Not a " + noun + " (it does not start with \"" + tag + "\")"};
    }
    if (bytes.size() < SignedFileStartSize) {
        return InputFault{"The " + noun + " ends before its version"};
    }
    ByteReader reader(bytes);
    reader.Skip(4);
    return reader.I32();
}

} // namespace quorvel
