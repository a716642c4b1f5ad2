// SPDX-License-Identifier: GPL-3.0-or-later
// The game's palette read from a palette file, from the member palette.256 of a HOG archive, or
// from a file of either kind.

#include "formats/palette/Palette.h"

#include "testkit/HogBuilder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::GameHog;
using testing::HogBuilder;

// Every byte a 6-bit value, each entry told apart.
Palette SomePalette() {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // 5 and 64 share no factor, so 64 neighbouring bytes hold each value from 0 to 63 once. A
        // reader that starts a few bytes off gives a different palette.
        palette[i] = static_cast<std::uint8_t>((i * 5) % 64);
    }
    return palette;
}

// The default fill lies within 6 bits, so a buffer of the wrong size is refused for its size and
// not for a value.
Bytes PaletteBytes(std::size_t size, std::uint8_t fill = 7) {
    return Bytes(size, fill);
}

// Its text, or "" for a palette that was read.
std::string FaultOf(const Parsed<Palette>& palette) {
    // The fault is looked at only when there is no palette.
    return palette ? std::string() : palette.Fault()->Text;
}

TEST(PaletteFile, TakesTheFirst768SixBitBytes) {
    const Palette palette = SomePalette();
    Bytes withLightTables(palette.begin(), palette.end());
    // 200 is beyond 6 bits, so a range check that ran past byte 767 would refuse this file.
    withLightTables.resize(768 + 34 * 256, 200); // what follows is not the palette's
    const Parsed<Palette> read = ReadPaletteFile(withLightTables);
    ASSERT_TRUE(read) << FaultOf(read);
    EXPECT_EQ(*read, palette);
}

TEST(PaletteFile, ReadersRefuseWhatHoldsNoPalette) {
    Bytes eightBit = PaletteBytes(768);
    // 64 is the smallest value that no longer fits 6 bits.
    eightBit[5] = 64;
    // The archive's end cuts the member: 768 bytes declared, 100 there.
    Bytes cut = GameHog(SomePalette());
    // The sum counts the signature (3), a first member's header (17) and body (5), the palette
    // member's header (17), then 100 bytes of its body: 142 in all.
    cut.resize(3 + 17 + 5 + 17 + 100);
    struct Case {
        const char* what;
        Bytes bytes;
        // Each case carries its reader, so one loop covers the plain file, the archive and the
        // reader that takes either.
        Parsed<Palette> (*read)(std::span<const std::uint8_t>);
        std::string fault;
    };
    // A fault inside an archive member gets the member's name in front. The name is given in lower
    // case even where the archive has PALETTE.256.
    const Case cases[] = {
        {"short file", PaletteBytes(700), ReadPaletteFile,
         "a palette needs 768 bytes, this one has 700"},
        {"eight-bit value", eightBit, ReadPaletteFile,
         "byte 5 of the palette is 64, not a 6-bit value (0 to 63)"},
        {"no archive", PaletteBytes(768), ReadHogPalette,
         "Not a HOG archive (it does not start with \"DHF\")"},
        {"no member", HogBuilder().Entry("level01.rdl", "x").Bytes(), ReadHogPalette,
         "the archive has no member palette.256"},
        {"short member", HogBuilder().Entry("palette.256", PaletteBytes(500)).Bytes(),
         ReadHogPalette, "member palette.256: a palette needs 768 bytes, this one has 500"},
        {"member with an eight-bit value", HogBuilder().Entry("PALETTE.256", eightBit).Bytes(),
         ReadHogPalette,
         "member palette.256: byte 5 of the palette is 64, not a 6-bit value (0 to 63)"},
        {"member cut short", cut, ReadHogPalette,
         "member palette.256 is cut short: it has 768 bytes, the archive holds 100 of them"},
        {"archive chosen as either", HogBuilder().Entry("level01.rdl", "x").Bytes(),
         ReadPaletteOrHog, "the archive has no member palette.256"},
        {"palette file chosen as either", PaletteBytes(10), ReadPaletteOrHog,
         "a palette needs 768 bytes, this one has 10"},
    };
    // The fault texts are compared whole, so rewording a message means changing this table too.
    for (const Case& c : cases) {
        EXPECT_EQ(FaultOf(c.read(c.bytes)), c.fault) << c.what;
    }
}

TEST(PaletteFile, TheArchivesMemberIsFoundInAnyCaseAmongOthers) {
    const Palette palette = SomePalette();
    for (const char* name : {"palette.256", "PALETTE.256", "Palette.256"}) {
        const Bytes archive = GameHog(palette, 34 * 256, name);
        EXPECT_EQ(FaultOf(ReadHogPalette(archive)), "") << name;
        EXPECT_EQ(*ReadHogPalette(archive), palette) << name;
        EXPECT_EQ(*ReadPaletteOrHog(archive), palette) << name;
        ASSERT_TRUE(FindHogPaletteMember(archive).has_value()) << name;
        // The lookup gives the whole member, 768 + 8704 = 9472 bytes. Cutting it down to the
        // palette is left to the readers.
        EXPECT_EQ(FindHogPaletteMember(archive)->size(), 768u + 34 * 256) << name;
    }
    // A name that is only the beginning of the right one does not match, and a file too short for
    // the signature gives no member rather than an error.
    EXPECT_FALSE(FindHogPaletteMember(HogBuilder().Entry("palette.25", "x").Bytes()));
    EXPECT_FALSE(FindHogPaletteMember(Bytes{'D', 'H'}));
}

} // namespace
} // namespace quorvel
