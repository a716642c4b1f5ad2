// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/palette/Palette.h"

#include "common/TextRoutines.h"
#include "formats/hog/Hog.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace quorvel {

namespace {

// The first complete member named `member` of a walked archive.
const formats::HogMember* PaletteMemberOf(const formats::HogWalk& walk, std::string_view member) {
    const auto found =
        std::find_if(walk.members.begin(), walk.members.end(), [&](const formats::HogMember& m) {
            return SameTextWithoutCase(m.name, member);
        });
    // Points into the walk's own members, so the walk must outlive the result.
    return found == walk.members.end() ? nullptr : &*found;
}

} // namespace

ColorTable GameColorTableOf(const Palette& palette) {
    ColorTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Scales 6-bit values to 8 bits: 63 becomes 252. The values must be at most 63, as
        // ReadPaletteFile ensures, because 64 * 4 would wrap to 0 in the cast. Color i takes three
        // bytes from 3 * i on, so color 2 reads bytes 6, 7 and 8.
        table[i].red = static_cast<std::uint8_t>(palette[3 * i] * 4);
        table[i].green = static_cast<std::uint8_t>(palette[3 * i + 1] * 4);
        table[i].blue = static_cast<std::uint8_t>(palette[3 * i + 2] * 4);
        table[i].reserved = 0;
    }
    return table;
}

Parsed<Palette> ReadPaletteFile(std::span<const std::uint8_t> bytes) {
    // Only a shorter input is refused; bytes after the first 768 are neither read nor checked.
    if (bytes.size() < PaletteSize) {
        return InputFault{"a palette needs 768 bytes, this one has " +
                          std::to_string(bytes.size())};
    }
    Palette palette{};
    for (std::size_t i = 0; i < PaletteSize; ++i) {
        // The first value out of range refuses the whole palette, and its index goes into the
        // message.
        if (bytes[i] > 63) {
            return InputFault{"byte " + std::to_string(i) + " of the palette is " +
                              std::to_string(bytes[i]) + ", not a 6-bit value (0 to 63)"};
        }
        palette[i] = bytes[i];
    }
    return palette;
}

// The result is a view into the archive, which must outlive it, and its contents are not checked
// as a palette. Nothing comes back for bytes without the signature, for a missing member and for
// one whose data is cut off.
std::optional<std::span<const std::uint8_t>>
FindHogPaletteMember(std::span<const std::uint8_t> archive, std::string_view member) {
    const formats::HogWalk walk = formats::WalkHog(archive);
    if (const formats::HogMember* found = PaletteMemberOf(walk, member)) {
        return archive.subspan(found->dataOffset, found->size);
    }
    return std::nullopt;
}

Parsed<Palette> ReadHogPalette(std::span<const std::uint8_t> archive, std::string_view member) {
    // Tested first because the walk of such a file just yields no members, which would end in the
    // message about a missing member.
    if (!formats::StartsWithHogSignature(archive)) {
        return InputFault{formats::HogNotArchiveText};
    }
    const std::string memberName(member);
    const formats::HogWalk walk = formats::WalkHog(archive);
    if (const formats::HogMember* found = PaletteMemberOf(walk, member)) {
        Parsed<Palette> palette = ReadPaletteFile(archive.subspan(found->dataOffset, found->size));
        // ReadPaletteFile knows only the bytes, so the member's name is put before its message
        // here.
        if (const InputFault* fault = palette.Fault()) {
            return InputFault{"member " + memberName + ": " + fault->Text};
        }
        return palette;
    }
    // The walk stops at an entry that the end of the archive cuts: when that is the palette, the
    // archive is damaged rather than without one.
    if (walk.end == formats::HogWalkEnd::TruncatedData) {
        // TruncatedData means that the header at endOffset is whole. After a cut inside a header
        // there is no full name to compare, and the general message below is given.
        const auto header = formats::HogEntryHeader::Decode(
            archive.subspan(walk.endOffset).first<formats::HogEntryHeaderSize>());
        if (SameTextWithoutCase(header.Name(), member)) {
            // With an archive of 120 bytes and the header at offset 3, 120 - 3 - 17 leaves 100
            // bytes of the member.
            const std::size_t held = archive.size() - walk.endOffset - formats::HogEntryHeaderSize;
            return InputFault{"member " + memberName + " is cut short: it has " +
                              std::to_string(header.size) + " bytes, the archive holds " +
                              std::to_string(held) + " of them"};
        }
    }
    return InputFault{"the archive has no member " + memberName};
}

Parsed<Palette> ReadHogPalette(std::span<const std::uint8_t> archive) {
    return ReadHogPalette(archive, HogPaletteMember);
}

Parsed<Palette> ReadPaletteOrHog(std::span<const std::uint8_t> bytes, std::string_view member) {
    // The signature cannot be mistaken for a valid palette: its first byte, "D", is 68, above the
    // 63 that a palette byte may reach. For a plain palette the member name is not used.
    return formats::StartsWithHogSignature(bytes) ? ReadHogPalette(bytes, member)
                                                  : ReadPaletteFile(bytes);
}

Parsed<Palette> ReadPaletteOrHog(std::span<const std::uint8_t> bytes) {
    return ReadPaletteOrHog(bytes, HogPaletteMember);
}

} // namespace quorvel
