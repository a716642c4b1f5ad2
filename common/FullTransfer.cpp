// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FullTransfer.h"

#include "common/RetryOnSignal.h"

#include <cerrno>
#include <unistd.h>

namespace quorvel {

namespace {

// `call(at, count, done)` moves up to `count` bytes at `at`, behind the `done` bytes moved so far.
template <typename Bytes, typename Call> Transfer Fully(Bytes bytes, Call call) {
    Transfer transfer;
    // An empty span makes no call and yields 0 bytes with errnoValue 0. If 10 bytes are asked for
    // and the first call moves 4, the next asks for 6 at offset 4.
    while (transfer.done < bytes.size()) {
        const ssize_t n = RetryOnSignal([&] {
            return call(bytes.data() + transfer.done, bytes.size() - transfer.done, transfer.done);
        });
        if (n <= 0) {
            // errno means something only after a negative result; a result of 0 leaves it
            // untouched, so an old value must not be reported.
            transfer.errnoValue = n < 0 ? errno : 0;
            break;
        }
        transfer.done += static_cast<std::size_t>(n);
    }
    return transfer;
}

} // namespace

Transfer ReadFully(int fd, std::span<std::byte> into) {
    return Fully(into, [fd](std::byte* at, std::size_t count, std::size_t) {
        return ::read(fd, at, count);
    });
}

Transfer ReadFullyAt(int fd, std::span<std::byte> into, std::int64_t position) {
    return Fully(into, [fd, position](std::byte* at, std::size_t count, std::size_t done) {
        // pread does not advance the descriptor, so the offset must: from position 100 with 30
        // bytes done, the next call starts at 130.
        return ::pread(fd, at, count, static_cast<off_t>(position + std::int64_t(done)));
    });
}

Transfer WriteFully(int fd, std::span<const std::byte> bytes) {
    return Fully(bytes, [fd](const std::byte* at, std::size_t count, std::size_t) {
        return ::write(fd, at, count);
    });
}

} // namespace quorvel
