// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file opened for block transfers, closed by its destructor. Every failing call throws IoError
// with the errno value, its text ("File not found", "Disk full", ...) and the path the file was
// opened by; a read that gets fewer bytes than asked is "Read beyond end of file".

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

class BinaryFile {
public:
    static BinaryFile OpenRead(const std::string& path);
    // Creates a new file that must not exist yet (O_EXCL), with the given permission bits.
    static BinaryFile CreateNew(const std::string& path, unsigned mode);
    // Creates a new file named `prefix` followed by six unique characters, readable and writable
    // by the owner only; `createdPath` receives its name. Its errors name `reportedPath`: the
    // file that the caller writes through this temporary one.
    static BinaryFile CreateUnique(const std::string& prefix, std::string& createdPath,
                                   const std::string& reportedPath);

    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    ~BinaryFile();

    // The path that the errors of this file name.
    const std::string& Path() const { return path_; }

    std::int64_t Size() const;
    void Seek(std::int64_t position);
    std::int64_t Position() const;

    void Read(std::span<std::uint8_t> into);
    std::vector<std::uint8_t> Read(std::size_t count);
    std::int32_t ReadInt32();
    // Reads at `position` without using or moving the file's position (pread), so that readers
    // sharing one open file never disturb each other.
    void ReadAt(std::int64_t position, std::span<std::uint8_t> into) const;
    std::vector<std::uint8_t> ReadAt(std::int64_t position, std::size_t count) const;

    // True when the file holds no data from `position` for `size` bytes: a hole of a sparse
    // file, which reads as zeros. False where the file system cannot tell. Leaves the file's
    // position where it was.
    bool HoleAt(std::int64_t position, std::int64_t size) const;

    void Write(std::span<const std::uint8_t> bytes);
    // Sets the file's length: bytes beyond the old end read as zeros and take no disk space.
    void SetSize(std::int64_t size);
    // Copies up to `size` bytes of `source`, from `position`, to this file's position inside the
    // kernel, where the file systems offer that, and returns how many it copied (moving this
    // file's position past them). Fewer, perhaps none, when they do not, when a fault stops it
    // or when the source ends: the caller moves the rest with Read and Write, which then report
    // the fault against the file it lies in. Leaves the source's position alone.
    std::int64_t CopyInKernel(const BinaryFile& source, std::int64_t position, std::int64_t size);
    // Flushes the file's data to the disk.
    void Sync();
    // Sets the permission bits.
    void SetMode(unsigned mode);
    // Closes now and reports a failing close (buffered write errors show up there).
    void Close();
    // A second descriptor of the same open file, with the same path for its errors: it stays
    // open, and goes on reaching the file, when this one is closed or its name is replaced.
    BinaryFile Duplicate() const;

private:
    BinaryFile(int descriptor, std::string path)
        : descriptor_(descriptor), path_(std::move(path)) {}
    [[noreturn]] void Fail(int errnoValue) const;

    int descriptor_ = -1;
    std::string path_;
};

// Reads a whole file, its size checked before the allocation.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::int64_t maxSize);

} // namespace quorvel
