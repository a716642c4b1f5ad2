// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quorvel-mkdat: compiles the description source and a palette into the program data file.
//
//   quorvel-mkdat [--palette FILE | --hog FILE] SOURCE OUTPUT
//
// Exit status 0 when OUTPUT was written, 1 for a fault in an input (the message names the file
// and, for the source, the line), 2 for a wrong command line. OUTPUT is replaced in one step,
// so a failing run leaves an existing file as it was.

#include <ostream>
#include <string>
#include <vector>

namespace quorvel::tools {

int RunDataCompiler(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quorvel::tools
