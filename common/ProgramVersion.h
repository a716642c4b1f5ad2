// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The suite's version, as every program's --version shows it. The text comes from the build
// (the project's version in CMakeLists.txt), so that one number serves every program.

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The version text, such as "0.93a".
std::string_view VersionText();

// The licence of every program, as an SPDX expression.
inline constexpr std::string_view LicenceName = "GPL-3.0-or-later";

// True when the command line is exactly "--version".
bool AsksForVersion(const std::vector<std::string>& args);

// What --version prints: "PROGRAM (Quorvel) VERSION" on the first line, then the copyright, the
// licence and the absence of a warranty, each line ending in a newline.
std::string VersionNotice(std::string_view program);

} // namespace quorvel
