#pragma once
// The suite's version, as every program's --version shows it. The text comes from the build
// (the project's version in CMakeLists.txt), so that one number serves every program.

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The version text, such as "0.93a".
std::string_view VersionText();

// True when the command line is exactly "--version".
bool AsksForVersion(const std::vector<std::string>& args);

// "PROGRAM (Quorvel) VERSION" and a newline.
std::string VersionLine(std::string_view program);

} // namespace quorvel
