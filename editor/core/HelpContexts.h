// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help contexts of the editor's windows and messages: the anchors of the help pages that F1
// and a message's Help button open.

namespace quorvel {

enum HelpContext : int {
    HelpMainWindow = 100,
    HelpAbout = 101,
    HelpResourceFile = 102,
    HelpLaterGame = 103,
    HelpImageManager = 201,
    HelpSoundManager = 202,
    HelpWavFormat = 901,
    HelpColorDepth = 902,
};

} // namespace quorvel
