#pragma once
// "Error code: " and the last DOS error, without a line end.

#include "doslayer/Console.h"
#include "doslayer/DosFiles.h"

namespace doslayer {

void ShowErrorCode(ConsoleState& console, const DosFiles& files);

} // namespace doslayer
