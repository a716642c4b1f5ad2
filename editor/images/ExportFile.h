#pragma once
// Writes an exported file (a BMP or WAV image) so that a failure never costs the file it replaces:
// the bytes go to a new file beside it, which is flushed and then renamed over the target. A
// symbolic link stays a link (its target is replaced), and a replaced file keeps its permissions.
// Failures throw IoError; no temporary file is left behind.

#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

void WriteExportFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace quorvel
