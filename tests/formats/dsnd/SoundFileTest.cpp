// SPDX-License-Identifier: GPL-3.0-or-later
// The later game's sound files read from their bytes and written back.

#include "formats/dsnd/SoundFile.h"

#include "testkit/AppendBytes.h"
#include "testkit/DsndBuilder.h"
#include "testkit/PigBuilder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::PatternBody;
using testing::SoundFileBytes;

// Gives an empty text for a successful read, so a damaged file that is accepted by mistake shows
// up as a mismatch with the expected fault.
std::string FaultOf(const Parsed<std::vector<StoredSound>>& sounds) {
    return sounds ? std::string() : sounds.Fault()->Text;
}

// The sound without a body sits between two others, which checks that a zero length neither ends
// the list nor shifts the sound after it.
TEST(SoundFile, RoundTripsItsSounds) {
    const Bytes bytes = SoundFileBytes(
        {{"laser01", PatternBody(30, 1)}, {"empty", {}}, {"explode1", PatternBody(7, 2)}});
    Parsed<std::vector<StoredSound>> sounds = ReadSoundFile(bytes);
    ASSERT_TRUE(sounds) << FaultOf(sounds);
    ASSERT_EQ(sounds->size(), 3u);
    EXPECT_EQ(EntryNameOf((*sounds)[2].Header.Name), "explode1");
    EXPECT_EQ((*sounds)[2].Body, PatternBody(7, 2));
    EXPECT_TRUE((*sounds)[1].Body.empty());
    // Encoding unchanged sounds must give back the file byte for byte.
    EXPECT_EQ(EncodeSoundFile(*sounds), bytes);

    // A replaced body moves the ones behind it.
    (*sounds)[0].Body = PatternBody(3, 9);
    (*sounds)[0].Header.Length = (*sounds)[0].Header.DataLength = 3;
    // The first body shrinks from 30 to 3 bytes, so the encoder has to work out the offsets anew
    // instead of reusing those that were read. Both length fields were set along with the body.
    EXPECT_EQ(EncodeSoundFile(*sounds), SoundFileBytes({{"laser01", PatternBody(3, 9)},
                                                        {"empty", {}},
                                                        {"explode1", PatternBody(7, 2)}}));

    (*sounds)[2].Body.pop_back();
    // The body now has 6 bytes while its header still says 7. The encoder throws on such a
    // mismatch, so whoever changes a body must change its lengths too.
    EXPECT_THROW(EncodeSoundFile(*sounds), std::invalid_argument);
}

TEST(SoundFile, RefusesWhatDoesNotHoldTogether) {
    Bytes cut = SoundFileBytes({{"a", PatternBody(10, 1)}});
    cut.pop_back();
    Bytes manyHeaders = SoundFileBytes({{"a", PatternBody(10, 1)}});
    // The count is at byte 8, behind the signature and the version. Raised to 2, it asks for two
    // 20-byte headers, but the 30 bytes behind it are one header and a 10-byte body, so one whole
    // header fits.
    testing::StoreU32(manyHeaders, 8, 2);
    Bytes negativeCount = SoundFileBytes({});
    // The count is read as signed, so these bits mean -1 and must be refused before they serve as
    // a size.
    testing::StoreU32(negativeCount, 8, 0xFFFFFFFF);
    struct Case {
        const char* what;
        Bytes bytes;
        std::string fault;
    };
    // Sounds are numbered from 1 in the faults, and offsets count from the start of the sound
    // data. In "offset beyond", 4 bytes at offset 2 would end at 6, past the 4 bytes present.
    const Case cases[] = {
        {"another signature", Bytes{'D', 'S', 'N', 'X', 1, 0, 0, 0, 0, 0, 0, 0},
         "Not a sound file (it does not start with \"DSND\")"},
        {"no version", Bytes{'D', 'S', 'N', 'D', 1}, "The sound file ends before its version"},
        {"another version", SoundFileBytes({}, 2),
         "The sound file has version 2; only version 1 is read"},
        {"no count", Bytes{'D', 'S', 'N', 'D', 1, 0, 0, 0},
         "The sound file ends before its sound count"},
        {"headers beyond the file", manyHeaders,
         "The sound file declares 2 sounds; the 30 bytes behind the count hold 1 headers"},
        {"negative count", negativeCount,
         "The sound file declares -1 sounds; the 0 bytes behind the count hold 0 headers"},
        {"body cut short", cut,
         "The sound file: sound 1 (a, 10 bytes at offset 0) does not lie inside the 9 bytes of "
         "sound data"},
        {"offset beyond", SoundFileBytes({{"b", PatternBody(4, 1), 2}}),
         "The sound file: sound 1 (b, 4 bytes at offset 2) does not lie inside the 4 bytes of "
         "sound data"},
        {"negative length", SoundFileBytes({{"c", {}, {}, -8}}),
         "The sound file: sound 1 (c, -8 bytes at offset 0) does not lie inside the 0 bytes of "
         "sound data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultOf(ReadSoundFile(c.bytes)), c.fault) << c.what;
    }
}

} // namespace
} // namespace quorvel
