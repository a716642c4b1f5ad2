#pragma once
// Writes a file in place of another in one step: the bytes go to a uniquely named temporary file
// in the destination's directory, which Commit flushes to disk and renames over the destination.
// Until then the destination is untouched; a writer destroyed without Commit removes its
// temporary file. A destination that is a symbolic link keeps the link and replaces its target.

#include "editor/shell/BinaryFile.h"

#include <string>

namespace quorvel {

class AtomicFile {
public:
    explicit AtomicFile(const std::string& destination);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    BinaryFile& File() { return file_; }

    void Commit();

private:
    std::string target_;
    std::string temporaryPath_;
    BinaryFile file_;
};

} // namespace quorvel
