// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SUNDERIX: splits a HOG archive into its member files in the current directory and logs each
// member's name and size.

#include "common/ExitStatus.h"
#include "doslayer/Console.h"
#include "doslayer/Keyboard.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::sunderix {

// One run with the program's arguments (without the program name); returns Success, Failure or
// EndedByUser.
int RunSunderix(const std::vector<std::string>& arguments, doslayer::ScreenView& screen,
                doslayer::Keyboard& keyboard);

// The text of --help.
std::string_view SunderixUsage();

} // namespace quorvel::sunderix
