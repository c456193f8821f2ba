/*
 * Checks which handlers an Event calls when they are added or removed, mostly while Invoke is
 * still running. A Subscription is the handle that keeps a handler attached: destroying it,
 * resetting it or clearing the event ends the calls. Handlers write to captured locals so that the
 * tests can see who ran, and the reference count of a captured shared_ptr shows when a handler is
 * really destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using namespace engine;

TEST(EventTest, SubscriptionUnsubscribesWhenDestroyedOrReset) {
    Event<int> e;
    int sum = 0;
    {
        Subscription s = e.Subscribe([&](int v) { sum += v; });
        e.Invoke(2);
    }
    // The scope has ended, so this 5 must not be added and sum stays at the 2 from inside the
    // block.
    e.Invoke(5);
    EXPECT_EQ(sum, 2);
    Subscription s2 = e.Subscribe([&](int v) { sum += v * 10; });
    s2.Reset();
    e.Invoke(1);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, HandlersRemovedDuringInvokeAreSkippedAndAddedOnesWait) {
    Event<> e;
    std::vector<int> order;
    Subscription b;
    Subscription late;
    Subscription a = e.Subscribe([&] {
        order.push_back(1);
        b.Reset();
        late = e.Subscribe([&] { order.push_back(3); });
    });
    b = e.Subscribe([&] { order.push_back(2); });
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1}));
    order.clear();
    // The first Invoke attached the handler that pushes 3. Without this reset it would run in the
    // second Invoke and the order would no longer be just 1.
    late.Reset();
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1}));
}

TEST(EventTest, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    s.Reset();
    SUCCEED();
}

// A running handler must survive its own removal and the list growing under it:
// it still reads its captures afterwards (ASan catches a moved or freed handler).
TEST(EventTest, RunningHandlerOutlivesItsRemovalAndTheListGrowing) {
    Event<int> e;
    std::vector<Subscription> added;
    std::vector<std::string> seen;
    Subscription self;
    self = e.Subscribe([&, tag = std::string(64, 'x')](int depth) {
        if (depth == 0) e.Invoke(1);  // nested: the inner call must not free us
        self.Reset();
        for (int i = 0; i < 64; ++i) added.push_back(e.Subscribe([](int) {}));
        seen.push_back(tag);
    });
    e.Invoke(0);
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(64, 'x'), std::string(64, 'x')}));
    // The handler runs twice, nested and outer, and each run adds 64 empty handlers: 2 * 64 = 128
    // once it is gone itself.
    EXPECT_EQ(e.SubscriberCount(), 128u);
}

// A handler removed while the event runs is freed once the outermost call
// ends, with what it holds; calls that remove nothing leave the rest alone.
TEST(EventTest, HandlersRemovedDuringInvokeAreFreedWhenTheOutermostCallEnds) {
    enum class How { ResetInside, ResetNested, ClearInside };
    for (How how : {How::ResetInside, How::ResetNested, How::ClearInside}) {
        SCOPED_TRACE(static_cast<int>(how));
        Event<int> e;
        auto token = std::make_shared<int>(0);
        Subscription held = e.Subscribe([token](int) {});
        int calls = 0;
        bool removing = true;
        Subscription driver = e.Subscribe([&](int depth) {
            ++calls;
            if (how == How::ResetNested && depth == 0) {
                e.Invoke(1);
                if (removing) {
                    // Two owners: the local token and the copy captured by the held handler,
                    // already unsubscribed but not yet freed.
                    EXPECT_EQ(token.use_count(), 2) << "still held while the outer call runs";
                }
            }
            if (removing && depth == (how == How::ResetNested ? 1 : 0)) {
                if (how == How::ClearInside) e.Clear();
                else held.Reset();
            }
        });
        e.Invoke(0);
        removing = false;
        EXPECT_EQ(token.use_count(), 1) << "the removed handler is gone";
        const int before = calls;
        e.Invoke(0);
        // With no removal left to do, a cleared event calls nobody, the nested case counts the
        // driver at depth 0 and again at depth 1, and the plain case counts it once.
        EXPECT_EQ(calls - before, how == How::ClearInside ? 0 : (how == How::ResetNested ? 2 : 1));
        EXPECT_EQ(e.SubscriberCount(), how == How::ClearInside ? 0u : 1u);
    }
}
