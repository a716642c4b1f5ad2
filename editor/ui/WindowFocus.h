// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard focus follows the windows: a window that opens is activated (without a window
// manager nobody else gives an X11 window the focus, and the menus' Alt keys would not react
// until a click), and when a dialog or message box closes, the window it belongs to (else the one
// that was active before it) is activated again, so its mnemonics work at once.

namespace quorvel {

// Installs the application-wide watch once; later calls do nothing. Needs a QApplication.
void InstallWindowFocus();

} // namespace quorvel
