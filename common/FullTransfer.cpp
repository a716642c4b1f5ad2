#include "common/FullTransfer.h"

#include "common/RetryOnSignal.h"

#include <cerrno>
#include <unistd.h>

namespace quorvel {

namespace {

template <typename Bytes, typename Call> Transfer Fully(Bytes bytes, Call call) {
    Transfer transfer;
    while (transfer.done < bytes.size()) {
        const ssize_t n = RetryOnSignal(
            [&] { return call(bytes.data() + transfer.done, bytes.size() - transfer.done); });
        if (n <= 0) {
            transfer.errnoValue = n < 0 ? errno : 0;
            break;
        }
        transfer.done += static_cast<std::size_t>(n);
    }
    return transfer;
}

} // namespace

Transfer ReadFully(int fd, std::span<std::byte> into) {
    return Fully(into, [fd](std::byte* at, std::size_t count) { return ::read(fd, at, count); });
}

Transfer WriteFully(int fd, std::span<const std::byte> bytes) {
    return Fully(bytes,
                 [fd](const std::byte* at, std::size_t count) { return ::write(fd, at, count); });
}

} // namespace quorvel
