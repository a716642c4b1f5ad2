// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/MadeAhead.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::cli {
namespace {

// Results come in order, each made only once the one before it was taken: a result may then share
// a buffer with the one before the last.
TEST(MadeAhead, ResultsInOrderEachMadeOnceTheOneBeforeWasTaken) {
    std::atomic<std::size_t> asked = 0; // counted before each Take
    std::vector<std::size_t> askedWhenMade(6);
    {
        MadeAhead<std::string> made(6, [&](std::size_t i) {
            askedWhenMade[i] = asked;
            return std::to_string(i * i);
        });
        for (std::size_t i = 0; i < 6; ++i) {
            ++asked;
            EXPECT_EQ(made.Take(), std::to_string(i * i));
        }
    }
    for (std::size_t i = 0; i < askedWhenMade.size(); ++i) {
        EXPECT_GE(askedWhenMade[i], i) << "entry " << i << " made before the one before was taken";
    }
}

// A failure is thrown for its own entry, after the results before it, and nothing after it is
// made; ending early waits for the entry being made.
TEST(MadeAhead, AFailureComesAtItsEntryAndStopsTheSeries) {
    std::atomic<int> calls = 0;
    {
        MadeAhead<int> made(10, [&](std::size_t i) {
            ++calls;
            if (i == 2) {
                throw std::runtime_error("entry 2 is damaged");
            }
            return static_cast<int>(i);
        });
        EXPECT_EQ(made.Take(), 0);
        EXPECT_EQ(made.Take(), 1);
        try {
            made.Take();
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "entry 2 is damaged");
        }
    }
    EXPECT_EQ(calls, 3);

    std::atomic<int> started = 0;
    {
        MadeAhead<int> made(1000, [&](std::size_t i) {
            ++started;
            return static_cast<int>(i);
        });
        EXPECT_EQ(made.Take(), 0);
    }
    EXPECT_LE(started, 2);
}

} // namespace
} // namespace quorvel::cli
