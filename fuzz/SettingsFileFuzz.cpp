// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/EditorSettings.h"
#include "editor/core/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The settings file is outside input: whatever it holds, reading the editor's keys, writing them
// back and reading again must agree, and the write must keep the file readable.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvel::IniFile ini =
        quorvel::IniFile::FromText(std::string(reinterpret_cast<const char*>(data), size));
    const std::int32_t left = ini.ReadInteger("Position", "Left", 0);
    const bool maximized = ini.ReadBool("Position", "Maximized", false);
    (void)quorvel::ClampToScreen({left, left, left, left}, 1024, 768);

    ini.WriteInteger("Position", "Left", left);
    ini.WriteBool("Position", "Maximized", maximized);
    const quorvel::IniFile again = quorvel::IniFile::FromText(ini.Text());
    if (again.ReadInteger("Position", "Left", 0) != left ||
        again.ReadBool("Position", "Maximized", !maximized) != maximized) {
        std::abort();
    }
    return 0;
}
