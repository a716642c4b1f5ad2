// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/BinaryFile.h"

#include "common/ByteReader.h"
#include "common/FullTransfer.h"
#include "common/IoError.h"
#include "common/RegularFile.h"
#include "common/RetryOnSignal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorvel {

namespace {

// A read that did not fill its `wanted` bytes: the system's error, else the file's end.
void TakeRead(const Transfer& read, std::size_t wanted, const std::string& path) {
    // The error is tested before the count: a transfer that failed halfway is short as well, and
    // would otherwise be reported as the end of the file.
    if (read.errnoValue != 0) {
        ThrowIoError(read.errnoValue, path);
    }
    if (read.done < wanted) {
        ThrowReadBeyondEnd(path);
    }
}

// `mode` matters only when `flags` contain O_CREAT, and the umask is taken off it. O_CLOEXEC keeps
// the descriptor out of programs started with exec.
int OpenOrThrow(const std::string& path, int flags, unsigned mode) {
    if (path.empty()) {
        ThrowIoError(ENOENT, path);
    }
    const int descriptor =
        RetryOnSignal([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
    if (descriptor < 0) {
        ThrowIoError(errno, path);
    }
    return descriptor;
}

} // namespace

BinaryFile BinaryFile::OpenRead(const std::string& path) {
    RegularFileOpen file = OpenRegularFile(AT_FDCWD, path, O_RDONLY, LinkRule::Follow);
    // A directory is no file to read, nor is a pipe or a device.
    if (file.refused) {
        // A refused file gets its error from its type: EISDIR for a directory, EACCES for the
        // rest.
        ThrowIoError(S_ISDIR(file.info.st_mode) ? EISDIR : EACCES, path);
    }
    if (file.errnoValue != 0) {
        ThrowIoError(file.errnoValue, path);
    }
    return BinaryFile(file.fd.Release(), path);
}

BinaryFile BinaryFile::CreateNew(const std::string& path, unsigned mode) {
    // With O_EXCL an existing name fails with EEXIST, even a dangling symbolic link; WriteNewFile
    // turns that error into false. The file is open for writing only.
    return BinaryFile(OpenOrThrow(path, O_WRONLY | O_CREAT | O_EXCL, mode), path);
}

BinaryFile BinaryFile::CreateUnique(const std::string& prefix, std::string& createdPath,
                                    const std::string& reportedPath) {
    // mkostemp replaces the six X in place, so it needs a modifiable buffer, which then holds the
    // real name. `createdPath` is left as it was when the creation fails.
    std::string name = prefix + "XXXXXX";
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        ThrowIoError(errno, reportedPath);
    }
    createdPath = name;
    return BinaryFile(descriptor, reportedPath);
}

// The source is left with -1, so that its destructor does not close the descriptor now owned here.
BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its dead number.
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

void BinaryFile::Fail(int errnoValue) const {
    ThrowIoError(errnoValue, path_);
}

// A failing close goes unreported here, as a destructor must not throw. A writer that has to know
// calls Close first, which leaves -1 behind.
BinaryFile::~BinaryFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::int64_t BinaryFile::Size() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) {
        Fail(errno);
    }
    return info.st_size;
}

void BinaryFile::Seek(std::int64_t position) {
    // Only a negative position is refused here. One beyond the end is accepted for a regular file:
    // a later Read fails there, while a Write leaves a hole before it.
    if (position < 0) {
        Fail(EINVAL);
    }
    if (::lseek(descriptor_, position, SEEK_SET) < 0) {
        Fail(errno);
    }
}

std::int64_t BinaryFile::Position() const {
    const off_t position = ::lseek(descriptor_, 0, SEEK_CUR);
    if (position < 0) {
        Fail(errno);
    }
    return position;
}

void BinaryFile::Read(std::span<std::uint8_t> into) {
    TakeRead(ReadFully(descriptor_, std::as_writable_bytes(into)), into.size(), path_);
}

void BinaryFile::ReadAt(std::int64_t position, std::span<std::uint8_t> into) const {
    if (position < 0) {
        Fail(EINVAL);
    }
    // A short read throws, but may already have filled the start of `into`.
    TakeRead(ReadFullyAt(descriptor_, std::as_writable_bytes(into), position), into.size(), path_);
}

std::vector<std::uint8_t> BinaryFile::ReadAt(std::int64_t position, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    ReadAt(position, std::span(bytes));
    return bytes;
}

std::vector<std::uint8_t> BinaryFile::Read(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    Read(std::span(bytes));
    return bytes;
}

// The bytes are little-endian whatever the machine: 01 02 00 00 gives 513.
std::int32_t BinaryFile::ReadInt32() {
    std::uint8_t bytes[4];
    Read(std::span(bytes));
    return ByteReader(bytes).I32();
}

// Although const, this moves the shared position for a moment, so a Read, Write or Seek running
// meanwhile through this file or a Duplicate could go astray. ReadAt is not affected.
bool BinaryFile::HoleAt(std::int64_t position, std::int64_t size) const {
    // The only query of holes moves the position shared by every descriptor of the open file.
    const off_t kept = ::lseek(descriptor_, 0, SEEK_CUR);
    if (kept < 0) {
        return false;
    }
    const off_t data = ::lseek(descriptor_, position, SEEK_DATA);
    // ENXIO: no data from `position` to the end of the file, or `position` lies behind the end;
    // a stretch the file does not reach is no hole, its read fails.
    const int error = errno;
    struct stat info {};
    // For position 4096 and size 4096, data found at 8192 or later makes a hole, data at 6000 does
    // not. After ENXIO a file of 8192 bytes still gives true, one of 8000 false. Any other error
    // gives false.
    const bool hole = data >= 0 ? data >= position + size
                                : error == ENXIO && ::fstat(descriptor_, &info) == 0 &&
                                      info.st_size >= position + size;
    ::lseek(descriptor_, kept, SEEK_SET);
    return hole;
}

void BinaryFile::Write(std::span<const std::uint8_t> bytes) {
    const Transfer written = WriteFully(descriptor_, std::as_bytes(bytes));
    if (written.done < bytes.size()) {
        // A write that moves nothing without an error means no room is left.
        Fail(written.errnoValue != 0 ? written.errnoValue : ENOSPC);
    }
}

// `from` is a local offset, so the source's own position stays put; the null offset makes the
// kernel use and advance this file's position. One call may copy less than asked, hence the loop.
// Zero (the source's end) and an error both just end it, and the count so far is returned.
std::int64_t BinaryFile::CopyInKernel(const BinaryFile& source, std::int64_t position,
                                      std::int64_t size) {
    std::int64_t done = 0;
    loff_t from = position;
    while (done < size) {
        const ssize_t copied = RetryOnSignal([&] {
            return ::copy_file_range(source.descriptor_, &from, descriptor_, nullptr,
                                     static_cast<std::size_t>(size - done), 0);
        });
        if (copied <= 0) {
            break;
        }
        done += copied;
    }
    return done;
}

void BinaryFile::SetSize(std::int64_t size) {
    // The file's position does not move, even when the file is cut shorter than it.
    if (RetryOnSignal([&] { return ::ftruncate(descriptor_, size); }) != 0) {
        Fail(errno);
    }
}

void BinaryFile::Sync() {
    if (::fsync(descriptor_) != 0) {
        Fail(errno);
    }
}

// Unlike the mode given to open, these bits are not reduced by the umask. AtomicFile relies on
// that to replace the owner-only mode of CreateUnique.
void BinaryFile::SetMode(unsigned mode) {
    if (::fchmod(descriptor_, static_cast<mode_t>(mode)) != 0) {
        Fail(errno);
    }
}

void BinaryFile::Close() {
    // The descriptor is given up before the close: Linux frees the number even when close fails,
    // and a second close could hit another file that has reused it. EINTR therefore counts as
    // closed, and calling Close again does nothing.
    const int descriptor = std::exchange(descriptor_, -1);
    if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR) {
        Fail(errno);
    }
}

BinaryFile BinaryFile::Duplicate() const {
    // Both descriptors share one position, so a Seek or Read through one moves the other. The
    // close-on-exec flag is not inherited by a duplicate and is asked for here.
    const int descriptor = ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) {
        Fail(errno);
    }
    return BinaryFile(descriptor, path_);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::int64_t maxSize) {
    BinaryFile file = BinaryFile::OpenRead(path);
    const std::int64_t size = file.Size();
    // A file of exactly `maxSize` bytes is accepted. If it shrinks after this check the read
    // throws; if it grows, the added bytes are left out.
    if (size > maxSize) {
        throw IoError("File too large: " + path, path);
    }
    return file.Read(static_cast<std::size_t>(size));
}

} // namespace quorvel
