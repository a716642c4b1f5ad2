// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ImportFile.h"

#include "common/BinaryFile.h"

namespace quorvel {

std::vector<std::uint8_t> ReadImportFile(const std::string& path) {
    // Bytes come back as read; no check of the format happens here.
    return ReadWholeFile(path, MaxImportFileSize);
}

} // namespace quorvel
