// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/palette/Palette.h"

#include "common/TextRoutines.h"
#include "formats/hog/Hog.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace quorvel {

namespace {

bool IsPaletteMemberName(std::string_view name) {
    return SameTextWithoutCase(name, HogPaletteMember);
}

// The first complete member named palette.256 of a walked archive.
const formats::HogMember* PaletteMemberOf(const formats::HogWalk& walk) {
    const auto found =
        std::find_if(walk.members.begin(), walk.members.end(),
                     [](const formats::HogMember& m) { return IsPaletteMemberName(m.name); });
    return found == walk.members.end() ? nullptr : &*found;
}

} // namespace

ColorTable GameColorTableOf(const Palette& palette) {
    ColorTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].red = static_cast<std::uint8_t>(palette[3 * i] * 4);
        table[i].green = static_cast<std::uint8_t>(palette[3 * i + 1] * 4);
        table[i].blue = static_cast<std::uint8_t>(palette[3 * i + 2] * 4);
        table[i].reserved = 0;
    }
    return table;
}

Parsed<Palette> ReadPaletteFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < PaletteSize) {
        return InputFault{"a palette needs 768 bytes, this one has " +
                          std::to_string(bytes.size())};
    }
    Palette palette{};
    for (std::size_t i = 0; i < PaletteSize; ++i) {
        if (bytes[i] > 63) {
            return InputFault{"byte " + std::to_string(i) + " of the palette is " +
                              std::to_string(bytes[i]) + ", not a 6-bit value (0 to 63)"};
        }
        palette[i] = bytes[i];
    }
    return palette;
}

std::optional<std::span<const std::uint8_t>>
FindHogPaletteMember(std::span<const std::uint8_t> archive) {
    const formats::HogWalk walk = formats::WalkHog(archive);
    if (const formats::HogMember* member = PaletteMemberOf(walk)) {
        return archive.subspan(member->dataOffset, member->size);
    }
    return std::nullopt;
}

Parsed<Palette> ReadHogPalette(std::span<const std::uint8_t> archive) {
    if (!formats::StartsWithHogSignature(archive)) {
        return InputFault{formats::HogNotArchiveText};
    }
    const formats::HogWalk walk = formats::WalkHog(archive);
    if (const formats::HogMember* member = PaletteMemberOf(walk)) {
        Parsed<Palette> palette =
            ReadPaletteFile(archive.subspan(member->dataOffset, member->size));
        if (const InputFault* fault = palette.Fault()) {
            return InputFault{std::string("member ") + HogPaletteMember + ": " + fault->Text};
        }
        return palette;
    }
    // The walk stops at an entry that the end of the archive cuts: when that is the palette, the
    // archive is damaged rather than without one.
    if (walk.end == formats::HogWalkEnd::TruncatedData) {
        const auto header = formats::HogEntryHeader::Decode(
            archive.subspan(walk.endOffset).first<formats::HogEntryHeaderSize>());
        if (IsPaletteMemberName(header.Name())) {
            const std::size_t held = archive.size() - walk.endOffset - formats::HogEntryHeaderSize;
            return InputFault{std::string("member ") + HogPaletteMember + " is cut short: it has " +
                              std::to_string(header.size) + " bytes, the archive holds " +
                              std::to_string(held) + " of them"};
        }
    }
    return InputFault{std::string("the archive has no member ") + HogPaletteMember};
}

Parsed<Palette> ReadPaletteOrHog(std::span<const std::uint8_t> bytes) {
    return formats::StartsWithHogSignature(bytes) ? ReadHogPalette(bytes) : ReadPaletteFile(bytes);
}

} // namespace quorvel
