// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exit statuses of every program of the suite, in one table. The values are fixed: scripts
// test them. Status 2 has two meanings, each in programs that never have the other: a refused
// command line in tamble and quorvel-cli; ESC in quiltex and sunderix (quiltex reports a missing
// argument on the screen like any other error, with Failure).
//
//   program      0         1         2            3
//   quorvel-cli  Success   Failure   UsageError   -
//   tamble       Success   Failure   UsageError   CompleteWithSkips
//   quiltex      Success   Failure   EndedByUser  CompleteWithSkips
//   sunderix     Success   Failure   EndedByUser  -
//
// The editor (quorvel) returns Success when its window closes and after --help and --version,
// UsageError on a refused command line, Failure when there is no display to open its window on.
//
// Unscoped, so that a status is the int that main() returns.

namespace quorvel {

enum ExitStatus : int {
    // quorvel-cli: the command did all its work. tamble: every level argument packed and the
    // mission file written. quiltex: the archive is complete. sunderix: every member written.
    Success = 0,
    // quorvel-cli: a file could not be read, converted or written. tamble: the run stopped early
    // (an answer of no, a file that could not be created or written, the end of the input).
    // quiltex, sunderix: an error ended the run (its message is on the screen); for sunderix also
    // an archive that ends inside an entry, which ends the run without a message.
    Failure = 1,
    // quorvel-cli, tamble, quorvel: the command line was refused; nothing was read or written.
    UsageError = 2,
    // quiltex: ESC at the banner ended the run. sunderix: ESC interrupted the run.
    EndedByUser = 2,
    // tamble: the run finished but reported a skipped file, an unmatched pattern or an illegal
    // secret level number. quiltex: the archive was written without the mission file's lines
    // that name no file an archive can hold (each reported with its line number).
    CompleteWithSkips = 3,
};

} // namespace quorvel
