// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundOutput.h"

namespace quorvel {

// Sends the image to the output and sets the flag before the message shows, so a play meanwhile
// does not repeat it.
void PlaySound(SoundOutput& output, Dialogs& dialogs, std::span<const std::uint8_t> wavImage) {
    if (output.Play(wavImage) == PlayOutcome::NoOutput && !output.toldNoOutput_) {
        output.toldNoOutput_ = true;
        dialogs.MessageDlg({NoSoundOutputText, MsgType::Information, {MsgButton::OK}, 0});
    }
}

} // namespace quorvel
