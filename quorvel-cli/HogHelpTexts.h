// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of --help for the hog commands.

namespace quorvel::cli {

extern const char* const HogHelp;
extern const char* const HogListHelp;
extern const char* const HogExtractHelp;
extern const char* const HogPackHelp;
extern const char* const HogAddHelp;
extern const char* const HogRemoveHelp;
extern const char* const HogReplaceHelp;

} // namespace quorvel::cli
