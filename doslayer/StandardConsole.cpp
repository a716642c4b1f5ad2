#include "doslayer/StandardConsole.h"

#include "doslayer/AnsiScreen.h"
#include "doslayer/TranscriptScreen.h"

#include <iostream>
#include <unistd.h>

namespace doslayer {

int RunOnStandardStreams(const std::vector<std::string>& arguments, ProgramRun run) {
    FdKeyboard keyboard(STDIN_FILENO);
    if (isatty(STDOUT_FILENO)) {
        AnsiScreen screen(STDOUT_FILENO);
        return run(arguments, screen, keyboard);
    }
    TranscriptScreen screen(std::cout);
    return run(arguments, screen, keyboard);
}

} // namespace doslayer
