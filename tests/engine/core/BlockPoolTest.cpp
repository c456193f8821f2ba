#include <gtest/gtest.h>

#include "engine/core/BlockPool.h"

using engine::BlockPool;

TEST(BlockPoolTest, AGivenBackBlockServesTheNextTakeOfItsSizeClassOnly) {
    BlockPool pool(64, 4, 2);  // classes of 64, 128, 192, 256 bytes; two kept each
    void* a = pool.Take(100);
    pool.Give(a, 100);
    EXPECT_EQ(pool.Kept(), 1u);
    void* other = pool.Take(40);  // another class: a fresh block
    EXPECT_NE(other, a);
    EXPECT_EQ(pool.Take(128), a);  // same class (65..128 bytes)
    EXPECT_EQ(pool.Kept(), 0u);
    pool.Give(a, 128);
    pool.Give(other, 40);

    // Past the last class, and past the number kept: back to the heap.
    void* big = pool.Take(1000);
    pool.Give(big, 1000);
    void* b1 = pool.Take(200);
    void* b2 = pool.Take(200);
    void* b3 = pool.Take(200);
    pool.Give(b1, 200);
    pool.Give(b2, 200);
    pool.Give(b3, 200);
    EXPECT_EQ(pool.Kept(), 4u);

    pool.Reset();
    EXPECT_EQ(pool.Kept(), 0u);
    void* fresh = pool.Take(100);
    pool.Give(fresh, 100);
    EXPECT_EQ(pool.Kept(), 1u);
}
