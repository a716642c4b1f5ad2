// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/StandardConsole.h"

#include "doslayer/AnsiScreen.h"
#include "doslayer/HeldOutput.h"
#include "doslayer/TranscriptScreen.h"

#include <csignal>
#include <ostream>
#include <unistd.h>

namespace quorvel::doslayer {

int RunOnStandardStreams(const std::vector<std::string>& arguments, ProgramRun run) {
    // A reader that goes away (a pipe into head) must not stop the work half done: the files
    // are what counts, and the run still ends through its end step.
    std::signal(SIGPIPE, SIG_IGN);
    FdKeyboard keyboard(STDIN_FILENO);
    if (isatty(STDOUT_FILENO)) {
        AnsiScreen screen(STDOUT_FILENO);
        return run(arguments, screen, keyboard);
    }
    HeldOutput held(STDOUT_FILENO);
    std::ostream out(&held);
    TranscriptScreen screen(out);
    return run(arguments, screen, keyboard);
}

} // namespace quorvel::doslayer
