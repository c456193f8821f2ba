/*
 * Checks the order in which a pool reuses objects, its idle limit, its guard against double
 * release and its scoped lease. The fixture's callbacks make the pool observable: creation numbers
 * each Thing from 1, get and release switch its active flag, and destruction only records the id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/pool/ObjectPool.h"
#include "support/TestWorld.h"

namespace {

struct Thing {
    int id;
    bool active = false;
};

class ObjectPoolTest : public testing_support::TestWorld {
protected:
    int created = 0;
    std::vector<int> destroyed;
    // Owns each Thing until the test ends, since the destroy callback frees nothing. The
    // unique_ptr keeps addresses stable while the vector grows, so pointers held by the pool stay
    // valid.
    std::vector<std::unique_ptr<Thing>> storage;

    engine::ObjectPool<Thing*> MakePool(int maxSize) {
        return engine::ObjectPool<Thing*>(
            [this] {
                storage.push_back(std::make_unique<Thing>(Thing{++created}));
                return storage.back().get();
            },
            [](Thing*& t) { t->active = true; }, [](Thing*& t) { t->active = false; },
            [this](Thing*& t) { destroyed.push_back(t->id); }, true, 4, maxSize);
    }
};

TEST_F(ObjectPoolTest, ReusesTheLastReleasedObject) {
    auto pool = MakePool(10);
    Thing* a = pool.Get();
    Thing* b = pool.Get();
    EXPECT_TRUE(a->active);
    pool.Release(a);
    pool.Release(b);
    EXPECT_FALSE(b->active);
    // Last in, first out: b was released after a. The third Get finds no idle object and creates
    // id 3.
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get()->id, 3);
    EXPECT_EQ(created, 3);
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountActive(), 3);
}

TEST_F(ObjectPoolTest, ReleaseBeyondMaxIdleDestroys) {
    auto pool = MakePool(2);
    std::vector<Thing*> out;
    for (int i = 0; i < 4; ++i) out.push_back(pool.Get());
    for (Thing* t : out) pool.Release(t);
    EXPECT_EQ(pool.CountInactive(), 2);
    // Ids 1 and 2 fill the two idle places, so 3 and 4 are destroyed on release and leave
    // CountAll.
    EXPECT_EQ(destroyed, (std::vector<int>{3, 4}));
    EXPECT_EQ(pool.CountAll(), 2);
    pool.Clear();
    EXPECT_EQ(destroyed, (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(pool.CountAll(), 0);
}

TEST_F(ObjectPoolTest, DoubleReleaseIsRefused) {
    auto pool = MakePool(10);
    Thing* a = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "already in the pool"));
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get()->id, 2);  // not handed out twice
}

TEST_F(ObjectPoolTest, LeaseGoesBackAtScopeEnd) {
    auto pool = MakePool(10);
    Thing* seen = nullptr;
    {
        auto lease = pool.GetScoped();
        seen = *lease;
        EXPECT_EQ(pool.CountActive(), 1);
    }
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_FALSE(seen->active);
}

}  // namespace
