#pragma once
// The commands of quorvel-cli, each run on its parsed command line. Each returns the exit status
// or throws CliFailure / CliUsageError.

#include "quorvel-cli/CliSupport.h"

namespace quorvel::cli {

int RunInfo(const ParsedArgs& args, CliStreams& io);
int RunList(const ParsedArgs& args, CliStreams& io);
int RunExport(const ParsedArgs& args, CliStreams& io);
int RunExportAll(const ParsedArgs& args, CliStreams& io);
int RunReplace(const ParsedArgs& args, CliStreams& io);
int RunSave(const ParsedArgs& args, CliStreams& io);
int RunImportAll(const ParsedArgs& args, CliStreams& io);

// Throws CliUsageError unless there are exactly `count` operands.
void ExpectOperands(const ParsedArgs& args, std::size_t count, const char* what);

} // namespace quorvel::cli
