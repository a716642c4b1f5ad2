#pragma once
// The level packer: level files into a new HOG archive and the mission file that lists them.

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvel::tamble {

// Exit statuses.
enum ExitStatus : int {
    Complete = 0,          // every level argument packed, the mission file written
    Stopped = 1,           // an abort or a failure ended the run early
    UsageError = 2,        // the command line was refused; nothing was created
    CompleteWithSkips = 3, // the run ended normally but reported a skipped file or secret level
};

// Runs one packing; `args` are the arguments after the program name. Questions are answered on
// `in`, everything is reported on `out`.
int RunTamble(const std::vector<std::string>& args, std::istream& in, std::ostream& out);

} // namespace quorvel::tamble
