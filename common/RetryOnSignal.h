// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A system call that a signal interrupted (EINTR) is made again.

#include <cerrno>

namespace quorvel {

template <typename Call> auto RetryOnSignal(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

} // namespace quorvel
