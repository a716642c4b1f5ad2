// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens a name that must be a regular file. Opening a FIFO can block for good, and opening a
// device can act on the device, so a name that exists and is not a regular file is refused before
// it is opened; the check is made again on what was opened, since the name may have been replaced
// in between. The open itself never blocks (O_NONBLOCK); the flag stays on the file, since it has
// no effect on the reads and writes of a regular file, and clearing it took two calls an open.

#include "common/UniqueFd.h"

#include <string>
#include <sys/stat.h>

namespace quorvel {

enum class LinkRule {
    Follow, // a symbolic link is opened as the file it points to
    // The name must not be a symbolic link, and the file must have no other name (hard link): a
    // write must not reach a file elsewhere through a link.
    Refuse,
};

struct RegularFileOpen {
    UniqueFd fd; // open when neither of the two below is set
    // Of the open file; of the refused one when its status refused it (a directory, say), zero
    // when what took the name's place during the open refused it.
    struct stat info {};
    bool refused = false; // not a regular file, or a link that the rule refuses
    int errnoValue = 0;   // the system's reason when the open failed
};

// Opens the name relative to the directory (AT_FDCWD: the current one). Flags: the access mode,
// and O_CREAT to create a missing file. The file is never emptied here, so that a refused file
// keeps its bytes.
RegularFileOpen OpenRegularFile(int directory, const std::string& name, int flags, LinkRule links);

} // namespace quorvel
