// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HOG archives built in memory for the fixtures: the signature, then each entry's 17-byte header,
// encoded by the format's own header type, and its data.

#include "formats/hog/Hog.h"
#include "formats/palette/Palette.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::testing {

// How the entries' 13-byte name fields are filled.
enum class HogNameFields {
    // Each field holds the bytes given, then zeros: the archive builder writes these.
    ZeroFilled,
    // One header for every entry, as the level packer writes: after a shorter name's terminator
    // the field keeps the tail of a longer name before it.
    OneHeaderReused,
};

class HogBuilder {
public:
    explicit HogBuilder(HogNameFields fields = HogNameFields::ZeroFilled) : fields_(fields) {}

    // An entry whose name field starts with `nameField` as it stands: it may hold zero bytes of
    // its own ("A.RDL\0ME.RDL"), and the 13 bytes of a full field have no terminator.
    HogBuilder& Entry(std::string_view nameField, std::span<const std::uint8_t> data) {
        if (nameField.size() > formats::HogNameFieldSize) {
            throw std::invalid_argument("HogBuilder: name field of more than 13 bytes");
        }
        if (fields_ == HogNameFields::ZeroFilled) {
            header_.PutNameZeroFilled(nameField);
        } else {
            header_.PutName(nameField);
        }
        header_.size = static_cast<std::uint32_t>(data.size());
        const auto encoded = header_.Encode();
        bytes_.insert(bytes_.end(), encoded.begin(), encoded.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    HogBuilder& Entry(std::string_view nameField, std::string_view data) {
        return Entry(nameField,
                     std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    }

    const std::vector<std::uint8_t>& Bytes() const& { return bytes_; }
    std::vector<std::uint8_t> Bytes() && { return std::move(bytes_); }
    // The bytes as text, for the tests that hold files as strings.
    std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    HogNameFields fields_;
    formats::HogEntryHeader header_;
    std::vector<std::uint8_t> bytes_{formats::HogSignature.begin(), formats::HogSignature.end()};
};

// The game's archive as far as its palette goes: a level, the member palette.256 (the palette,
// then `lightTables` bytes, as the game's palette file carries more behind its 768 bytes), and
// another member after it.
inline std::vector<std::uint8_t> GameHog(const Palette& palette, std::size_t lightTables = 0,
                                         std::string_view memberName = HogPaletteMember) {
    std::vector<std::uint8_t> member(palette.begin(), palette.end());
    member.resize(member.size() + lightTables, 0x21);
    return HogBuilder()
        .Entry("level01.rdl", "level")
        .Entry(memberName, member)
        .Entry("font1-1.fnt", "font")
        .Bytes();
}

} // namespace quorvel::testing
