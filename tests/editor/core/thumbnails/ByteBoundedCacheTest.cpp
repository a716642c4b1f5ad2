// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/thumbnails/ByteBoundedCache.h"

#include <gtest/gtest.h>
#include <string>

using namespace quorvel;

namespace {

using Cache = ByteBoundedCache<int, std::string>;

TEST(ByteBoundedCache, TheLeastRecentlyUsedGoUntilTheBytesAreWithinTheLimit) {
    Cache cache(100);
    cache.Put(1, "one", 40);
    cache.Put(2, "two", 40);
    ASSERT_NE(cache.Find(1), nullptr); // 1 is now used more recently than 2
    // 40 + 40 + 40 = 120 is over 100, so key 2, the least recently used, goes and 80 remain.
    // KeysByUse lists the latest first.
    cache.Put(3, "three", 40);
    EXPECT_EQ(cache.KeysByUse(), (std::vector<int>{3, 1}));
    EXPECT_EQ(cache.Bytes(), 80u);
    EXPECT_EQ(cache.Find(2), nullptr);
    // This Find also moves key 1 ahead of 3, which decides what the next Put removes.
    EXPECT_EQ(*cache.Find(1), "one");

    // One large value pushes out as many as it needs, and no more.
    cache.Put(4, "four", 60);
    EXPECT_EQ(cache.KeysByUse(), (std::vector<int>{4, 1}));
    EXPECT_EQ(cache.Bytes(), 100u);
}

TEST(ByteBoundedCache, AValueOverTheLimitAloneStaysUntilTheNextOne) {
    Cache cache(100);
    cache.Put(1, "one", 10);
    // The value just put is not evicted, even at 500 of 100 bytes; the returned pointer leads to
    // it.
    EXPECT_EQ(*cache.Put(2, "huge", 500), "huge");
    EXPECT_EQ(cache.KeysByUse(), (std::vector<int>{2}));
    EXPECT_EQ(cache.Bytes(), 500u);
    cache.Put(3, "three", 10);
    EXPECT_EQ(cache.KeysByUse(), (std::vector<int>{3}));
    EXPECT_EQ(cache.Bytes(), 10u);
}

TEST(ByteBoundedCache, PuttingAKeyAgainReplacesItsValueAndBytes) {
    Cache cache(100);
    cache.Put(1, "old", 30);
    cache.Put(2, "two", 30);
    // The old 30 bytes are taken off before the 50 are added: 60 - 30 + 50 = 80.
    cache.Put(1, "new", 50);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), 80u);
    EXPECT_EQ(*cache.Find(1), "new");

    cache.Erase(1);
    cache.Erase(7); // not there: nothing happens
    EXPECT_EQ(cache.Bytes(), 30u);
    EXPECT_EQ(cache.KeysByUse(), (std::vector<int>{2}));
    cache.Clear();
    EXPECT_EQ(cache.Bytes(), 0u);
    EXPECT_EQ(cache.Find(2), nullptr);
}

} // namespace
