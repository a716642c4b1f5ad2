// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line companion's readers of outside text: the manifest of an export directory and
// an ENTRY argument. The first byte picks the reader; neither may crash or read out of bounds,
// whatever the text.

#include "fuzz/CliFuzzSet.h"
#include "quorvel-cli/CliSupport.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/Manifest.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const quorvel::ResourceSet set = fuzzing::CliFuzzSet();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (data[0] % 2 == 0) {
            for (const quorvel::cli::ManifestRow& row : quorvel::cli::ParseManifest(text, "m")) {
                try {
                    quorvel::cli::ManifestEntry(set, row, "m");
                } catch (const quorvel::cli::CliFailure&) {
                }
            }
        } else {
            const auto kind =
                data[0] % 3 == 0 ? std::nullopt : std::optional(quorvel::cli::EntryKind::Sound);
            const quorvel::cli::EntryPos pos = quorvel::cli::ResolveEntry(set, text, "p", kind);
            (void)quorvel::cli::EntryLabel(set, pos);
        }
    } catch (const quorvel::cli::CliFailure&) {
    } catch (const quorvel::cli::CliUsageError&) {
    }
    return 0;
}
