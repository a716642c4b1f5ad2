#pragma once
// Exit statuses of the DOS programs.

namespace quorvel::doslayer {

inline constexpr int ExitComplete = 0;    // the run did all its work
inline constexpr int ExitError = 1;       // an error ended the run (its message is on the screen)
inline constexpr int ExitEndedByUser = 2; // the user ended the run with ESC

} // namespace quorvel::doslayer
