// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QUILTEX: builds the HOG archive of a mission from the level files that its mission file names,
// in the order of their lines.

#include "common/ExitStatus.h"
#include "doslayer/Console.h"
#include "doslayer/Keyboard.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::quiltex {

// One run with the program's arguments (without the program name); returns Success, Failure or
// EndedByUser.
int RunQuiltex(const std::vector<std::string>& arguments, doslayer::ScreenView& screen,
               doslayer::Keyboard& keyboard);

// The text of --help.
std::string_view QuiltexUsage();

} // namespace quorvel::quiltex
