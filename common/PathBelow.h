// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths from outside input, such as the member names of an archive, that must lead to a file
// below a chosen directory and never outside it. The directories of such a path are entered one
// element at a time from that directory, never through a symbolic link, so whatever links lie in
// the directory, a path cannot lead outside it. Refused outright: an absolute path, a ".."
// element, a directory element that is a symbolic link.

#include "common/UniqueFd.h"

#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

struct PathBelow {
    // The last element's directory, open for path operations only; not open when that is the
    // starting directory itself, which At() then gives.
    UniqueFd directory;
    int base = -1;
    std::string name; // the last element, as given; "." when the path ends in a separator
    // When either is set, there is no directory: `refused` for a path that would lead outside
    // (the rules above), `errnoValue` for a directory on the way that could not be entered (or
    // made), with the system's reason.
    bool refused = false;
    int errnoValue = 0;

    int At() const { return directory.Valid() ? directory.Get() : base; }
    bool Found() const { return !refused && errnoValue == 0; }
};

// The entry of a directory that a directory element names (the element itself, or one that
// matches it without regard to case).
using ElementMatch = std::function<std::string(int directory, std::string_view element)>;

enum class MissingDirectories {
    Fail,   // a missing directory on the way is ENOENT
    Create, // made, readable and writable by everyone the umask allows
};

// Walks from `base` (a directory descriptor, or AT_FDCWD) to the directory of the last element of
// `path`, whose elements are separated by "/"; empty and "." elements are passed over.
PathBelow WalkPathBelow(int base, std::string_view path, const ElementMatch& match,
                        MissingDirectories missing);

// True unless the path is absolute or holds a ".." element: the test of the walk above, for a
// path that is checked before anything is written.
bool StaysBelow(std::string_view path);

// The path without its empty and "." elements, which lead nowhere: two paths that lead to the same
// file below a directory (without links) are then the same text ("./x" and "x", "d//x" and "d/x").
std::string WithoutEmptyElements(std::string_view path);

} // namespace quorvel
