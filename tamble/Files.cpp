// SPDX-License-Identifier: GPL-3.0-or-later
#include "tamble/Files.h"

#include "common/FullTransfer.h"
#include "common/RegularFile.h"
#include "common/RetryOnSignal.h"
#include "doslayer/DosPath.h"

#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace quorvel::tamble {

bool File::OpenRegular(const std::string& path, int flags) {
    Close();
    RegularFileOpen file =
        OpenRegularFile(AT_FDCWD, doslayer::ResolveDosPath(path), flags, LinkRule::Follow);
    fd_ = std::move(file.fd);
    size_ = static_cast<std::uint64_t>(file.info.st_size);
    return fd_.Valid();
}

bool File::OpenForReading(const std::string& path) {
    Close();
    RegularFileOpen file = doslayer::OpenExistingDosFile(path, O_RDONLY);
    fd_ = std::move(file.fd);
    size_ = static_cast<std::uint64_t>(file.info.st_size);
    return fd_.Valid();
}

bool File::Create(const std::string& path) {
    // Emptied only once it is known to be a regular file: O_TRUNC would act before the check.
    if (!OpenRegular(path, O_WRONLY | O_CREAT)) {
        return false;
    }
    // Truncating can be interrupted by a signal and is then tried again. If it fails for good the
    // file is closed, so a failed Create leaves nothing open to write to.
    if (RetryOnSignal([&] { return ::ftruncate(fd_.Get(), 0); }) != 0) {
        Close();
        return false;
    }
    return true;
}

bool File::ReadExactly(std::span<std::byte> data) {
    // The count of bytes done decides alone, so an early end and a read error both give false.
    return ReadFully(fd_.Get(), data).done == data.size();
}

bool File::Write(std::span<const std::byte> bytes) {
    return WriteFully(fd_.Get(), bytes).done == bytes.size();
}

bool File::Write(std::string_view text) {
    return Write(std::as_bytes(std::span(text)));
}

bool File::Close() {
    // The descriptor is given up before it is closed, so that neither a second Close nor the
    // destructor closes the same number again, which could by then belong to another file. A
    // negative number means that nothing was open and counts as success.
    const int fd = fd_.Release();
    return fd < 0 || ::close(fd) == 0;
}

} // namespace quorvel::tamble
