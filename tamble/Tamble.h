// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level packer: level files into a new HOG archive and the mission file that lists them.

#include "common/ExitStatus.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvel::tamble {

// Runs one packing; `args` are the arguments after the program name. Questions are answered on
// `in`, everything is reported on `out`, which is flushed before each question. With
// `liveProgress` (a terminal) each level's steps are shown as they begin; otherwise the report
// may be held until the next question or the end. Returns Success, Failure, UsageError or
// CompleteWithSkips.
int RunTamble(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              bool liveProgress = true);

} // namespace quorvel::tamble
