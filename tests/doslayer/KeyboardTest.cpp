// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/Keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace doslayer = quorvel::doslayer;

TEST(FdKeyboard, LookingForAKeyNeverTakesIt) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        doslayer::FdKeyboard keyboard(fds[0]);
        EXPECT_FALSE(keyboard.KeyWaiting()); // nothing typed yet, and no waiting for it
        ASSERT_EQ(write(fds[1], "a\x1b", 2), 2);
        EXPECT_EQ(keyboard.KeyWaiting(), 'a');
        EXPECT_EQ(keyboard.KeyWaiting(), 'a');
        EXPECT_EQ(keyboard.WaitKey(), 'a');
        EXPECT_EQ(keyboard.KeyWaiting(), doslayer::EscKey);
        EXPECT_EQ(keyboard.WaitKey(), doslayer::EscKey);
        close(fds[1]);
        // The end of the input is a key that is not ESC, again and again.
        EXPECT_EQ(keyboard.KeyWaiting(), doslayer::EndOfInputKey);
        EXPECT_EQ(keyboard.WaitKey(), doslayer::EndOfInputKey);
        EXPECT_EQ(keyboard.WaitKey(), doslayer::EndOfInputKey);
    }
    close(fds[0]);
}

} // namespace
