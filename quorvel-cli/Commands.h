// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of quorvel-cli, each run on its parsed command line. Each returns the exit status
// or throws CliFailure / CliUsageError.

#include "editor/core/ResourceSet.h"
#include "quorvel-cli/CliSupport.h"

namespace quorvel::cli {

int RunInfo(const ParsedArgs& args, CliStreams& io);
int RunList(const ParsedArgs& args, CliStreams& io);
int RunExport(const ParsedArgs& args, CliStreams& io);
int RunExportAll(const ParsedArgs& args, CliStreams& io);
int RunReplace(const ParsedArgs& args, CliStreams& io);
int RunSave(const ParsedArgs& args, CliStreams& io);
int RunImportAll(const ParsedArgs& args, CliStreams& io);

// A line on standard error for each group of entries that share a body in the file
// (SharedBodies.h): an export writes that body once for each of them.
void WarnOfSharedBodies(CliStreams& io, const ResourceSet& set);

// Throws CliUsageError unless there are exactly `count` operands.
void ExpectOperands(const ParsedArgs& args, std::size_t count, const char* what);

} // namespace quorvel::cli
