// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's own pictures, drawn in code: the program icon, the About box picture and the audio
// cursor that the Sound Manager shows while a sound plays.

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace quorvel {

QIcon ProgramIcon();
QPixmap AboutPicture();

// The program-wide audio cursor: created by the main window's start-up, released at shutdown.
void LoadAudioCursor();
void ReleaseAudioCursor();
// The cursor once loaded; the arrow cursor otherwise.
QCursor AudioCursor();

} // namespace quorvel
