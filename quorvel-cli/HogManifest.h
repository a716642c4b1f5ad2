// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manifest that hog extract writes beside the member files, from which hog pack --from builds
// the archive again: the members in archive order, each by its name field exactly as stored.
//
// A text file: a comment line starting with '#', then one line per member: the name field in the
// printable form of the program (a byte outside printable ASCII, and the backslash, as \xHH; a '#'
// that begins a name as \x23), without the zero bytes that end the field. A field that holds
// bytes after the name's terminating zero (the level packer leaves the tail of an earlier name
// there) keeps them: "A.RDL\x00ME.RDL". Its name is longer than a member name can be, so that no
// member of the folder's top level has it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::cli {

inline constexpr const char* HogManifestFileName = "quorvel-hog-manifest.txt";

std::string HogManifestText(const std::vector<std::array<std::uint8_t, 13>>& nameFields,
                            const std::string& archivePath);

// The name fields of the lines. Throws CliFailure on `subject` ("line N: ...") for a line that is
// no name field.
std::vector<std::string> ParseHogManifest(const std::string& text, const std::string& subject);

} // namespace quorvel::cli
