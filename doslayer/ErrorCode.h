// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Error code: " and the last DOS error, without a line end.

#include "doslayer/Console.h"
#include "doslayer/DosFiles.h"

namespace quorvel::doslayer {

void ShowErrorCode(ConsoleState& console, const DosFiles& files);

// An error text, then the error code line: the report of a failed DOS call.
void ShowError(ConsoleState& console, const DosFiles& files, std::string_view text);

} // namespace quorvel::doslayer
