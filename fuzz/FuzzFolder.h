#pragma once
// The files of a fuzz target that needs them: a folder of the process's own, so that any number
// of targets and workers run side by side, reset between inputs without being made anew.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace fuzzing {

// This process's folder, made at first use under $TMPDIR (else /dev/shm, which keeps the many
// small writes in memory, else /tmp) and removed with its content when the process exits.
const std::filesystem::path& PrivateFolder();

// Removes everything inside the folder and keeps the folder.
void EmptyFolder(const std::filesystem::path& folder);

// True when the folder holds nothing but an entry of that name.
bool HoldsOnly(const std::filesystem::path& folder, const std::filesystem::path& name);

// Writes the bytes as the whole file, replacing what it held. A failure aborts: an input that is
// not on disk as given would make every finding a false one.
void WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace fuzzing
