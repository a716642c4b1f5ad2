// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of --help.

namespace quorvel::cli {

// Declares the help texts that HelpTexts.cpp defines; without extern, a const object at namespace
// scope would be local to each source file and need its value here.
extern const char* const ProgramHelp;
extern const char* const InfoHelp;
extern const char* const ListHelp;
extern const char* const ExportHelp;
extern const char* const ExportAllHelp;
extern const char* const ReplaceHelp;
extern const char* const SaveHelp;
extern const char* const ImportAllHelp;
extern const char* const MissionHelp;
extern const char* const MissionCheckHelp;
extern const char* const PatchHelp;
extern const char* const PatchListHelp;

} // namespace quorvel::cli
