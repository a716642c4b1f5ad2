// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names that must stay below the current directory, such as member names read from an archive.
// The directories of such a name are entered one element at a time from the current directory,
// never through a symbolic link, so whatever links lie in the directory, a name cannot lead
// outside it.

#include "common/UniqueFd.h"
#include "doslayer/DosError.h"

#include <string>
#include <string_view>

namespace quorvel::doslayer {

struct DirectoryBelow {
    // Holds the last element's directory, open for path operations only; not open when that is
    // the current directory itself, which At() then names as AT_FDCWD.
    UniqueFd directory;
    std::string name;   // the last element, as given; "." when the name ends in a separator
    DosError error = 0; // when set, there is no directory

    int At() const;
};

// Walks to the directory of a DOS name's last element, each directory element matched without
// regard to case. Refused with access denied: an absolute name, a ".." element, a directory
// element that is a symbolic link. A missing directory on the way is path not found.
DirectoryBelow WalkBelowCurrentDirectory(std::string_view dosName);

} // namespace quorvel::doslayer
