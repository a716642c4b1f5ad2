// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a DOS program on the standard streams: keys from standard input, the screen drawn on the
// terminal, or written as a transcript when standard output is not a terminal.

#include "doslayer/Console.h"
#include "doslayer/Keyboard.h"

#include <string>
#include <vector>

namespace quorvel::doslayer {

using ProgramRun = int (*)(const std::vector<std::string>& arguments, ScreenView& screen,
                           Keyboard& keyboard);

int RunOnStandardStreams(const std::vector<std::string>& arguments, ProgramRun run);

} // namespace quorvel::doslayer
