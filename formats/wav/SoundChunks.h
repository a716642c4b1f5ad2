// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chunk structure of a WAV (RIFF or RIFX "WAVE") or AIFF ("FORM" "AIFF"/"AIFC") file, checked
// before the audio library reads it: the library follows a chunk size that runs past the end of
// the file without end (a "LIST" chunk after "fmt " is enough), so every chunk must lie inside the
// file.

#include "formats/InputFault.h"

#include <cstdint>
#include <span>

namespace quorvel {

// Passes a file that is neither WAV nor AIFF untouched. Of a WAV or AIFF file every chunk (and
// every sub-chunk of a "LIST" chunk) must lie inside the file and inside the chunk that holds it;
// only the sample data ("data", "SSND"), when it is the last chunk, may run past the end, as in a
// recording cut short, which the library reads as far as it goes. An AIFF sample rate that is
// not a number of at least 1 is refused with BadSampleRateText (the library would take it as 1
// or as 67,108,864); a chunk out of place with UnreadableSoundText and the chunk's offset.
Checked CheckSoundChunks(std::span<const std::uint8_t> file);

} // namespace quorvel
