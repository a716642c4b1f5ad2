// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOS file names on a POSIX file system: a backslash separates directories like "/", and names
// compare without regard to case.

#include "common/RegularFile.h"

#include <string>
#include <string_view>

namespace quorvel::doslayer {

// The name with every backslash taken as "/".
std::string PosixPath(std::string_view dosName);

// The path of the file a DOS name means: the exact name when it exists, otherwise each path
// element matched without regard to case against its directory. Elements that match nothing stay
// as given, so that opening them fails as it should and a file created under them gets the
// name as given.
std::string ResolveDosPath(std::string_view dosName);

// Opens the existing regular file a DOS name means, as OpenRegularFile opens it (links followed):
// the name as given first, and only when nothing has that name, the name ResolveDosPath gives.
// A name that exists as given so costs no look at its spelling.
RegularFileOpen OpenExistingDosFile(std::string_view dosName, int flags);

// The entry of the open directory that a single path element names: the element itself when an
// entry of exactly that name exists (a symbolic link counts as one), else the first in byte order
// of those that match without regard to case (see DirectoryNames.h), else the element as given.
std::string MatchElementAt(int directory, std::string_view element);

// Where the last path element of a DOS name begins (after the last "/" or backslash).
std::size_t FileNameStart(std::string_view dosName);

// The name of the file beside it with the given extension: the name up to and including the
// first dot of its last path element, then the extension; with no dot there, the name, a dot and
// the extension. So the result never equals the name.
std::string SiblingName(std::string_view dosName, std::string_view extension);

} // namespace quorvel::doslayer
