// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IoError.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Checks the text for each errno value in a table, where EACCES and EROFS share one text and EIO
// gets a text that carries its number, and then that a read beyond the end throws an IoError.
TEST(IoErrorText, UserTextsForErrnoValues) {
    struct Case {
        int errnoValue;
        const char* text;
    };
    const Case cases[] = {
        {ENOENT, "File not found"},      {ENAMETOOLONG, "Invalid filename"},
        {EMFILE, "Too many open files"}, {EACCES, "File access denied"},
        {EROFS, "File access denied"},   {ENOSPC, "Disk full"},
        {ENOMEM, "Out of memory"},       {EIO, "I/O error 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quorvel::IoErrorText(c.errnoValue), c.text) << c.errnoValue;
    }
    EXPECT_THROW(quorvel::ThrowReadBeyondEnd("in.pig"), quorvel::IoError);
}

} // namespace
