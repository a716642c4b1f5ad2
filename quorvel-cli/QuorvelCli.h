// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quorvel-cli: lists, exports and replaces the bitmaps and sounds of a resource file from the
// command line, with the editor's own conversions, so that a script and the editor give the same
// files.

#include <ostream>
#include <string>
#include <vector>

namespace quorvel::cli {

// Runs one command; `args` are the arguments after the program name. Results go to `out`,
// failures (one line each) and progress to `err`; progress lines only when `errIsTerminal`.
// Returns 0 on success, 1 on a failure, 2 on a usage error.
int RunQuorvelCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool errIsTerminal = false);

} // namespace quorvel::cli
