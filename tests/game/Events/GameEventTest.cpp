/*
 * Pins down the order and the membership rules of a payload-free event channel. Listener builds a
 * scene object whose component registers itself with the channel when it becomes enabled; Raise
 * then runs the responses, which note their names in calls, so each test can compare the exact
 * sequence. The tests change the list in the middle of a raise, by removing, adding or raising
 * again from inside a response, and then follow what enabling, disabling and destruction do to the
 * registration.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "support/TestWorld.h"

namespace {

using game::GameEvent;
using game::GameEventListener;

class GameEventTest : public testing_support::TestWorld {
protected:
    GameEvent* channel = engine::AssetRegistry::Get().Create<GameEvent>("Channel");
    std::vector<std::string> calls;

    // A listener on its own scene object, wired the way a scene builder does.
    GameEventListener* Listener(const std::string& name, GameEvent* ch, std::function<void()> response = {}) {
        // The builder fills this in while Instantiate is still running, so it is set by the time
        // it is returned.
        GameEventListener* made = nullptr;
        world().Instantiate(engine::Template{name, [&](engine::GameObject& go) {
            made = go.AddComponent<GameEventListener>();
            // Event has to be set inside the builder: the component registers on becoming enabled,
            // and a channel assigned after Instantiate would come too late.
            made->Event = ch;
            // The name is captured by value because the response outlives this call.
            made->Response = response ? response : [this, name] { calls.push_back(name); };
        }});
        return made;
    }
};

TEST_F(GameEventTest, RaiseWithoutListenersDoesNothing) {
    channel->Raise();
    EXPECT_EQ(channel->ListenerCount(), 0u);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(GameEventTest, LastRegisteredRunsFirst) {
    Listener("A", channel);
    Listener("B", channel);
    Listener("C", channel);
    channel->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(GameEventTest, RegisteringTwiceKeepsOneEntryAndUnregisterIsIdempotent) {
    auto* a = Listener("A", channel);
    // The component has already registered itself, so this is the second registration of the same
    // listener.
    channel->RegisterListener(a);
    EXPECT_EQ(channel->ListenerCount(), 1u);
    channel->Raise();
    EXPECT_EQ(calls.size(), 1u);

    channel->UnregisterListener(a);
    EXPECT_FALSE(channel->IsRegistered(a));
    channel->UnregisterListener(a);
    auto* other = engine::AssetRegistry::Get().Create<GameEvent>("Other");
    // Removing a listener from a channel that does not hold it must be harmless, and must leave
    // the first channel alone too.
    other->UnregisterListener(a);  // never registered there
    channel->Raise();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(GameEventTest, ListenerThatUnregistersItselfLetsTheOthersRunOnce) {
    Listener("A", channel);
    // Declared ahead and captured by reference, since the response needs the pointer that Listener
    // returns only after the response has been handed over.
    GameEventListener* b = nullptr;
    b = Listener("B", channel, [&] {
        calls.push_back("B");
        channel->UnregisterListener(b);
    });
    Listener("C", channel);
    channel->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
    calls.clear();
    channel->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "A"}));
}

// A response that removes other listeners: the walk stays in bounds, removed
// listeners do not run, every listener still registered runs exactly once.
TEST_F(GameEventTest, ResponseThatUnregistersOthersNeverSkipsOrRepeatsTheRest) {
    struct Case {
        const char* name;
        std::vector<std::string> removed;  // by C, which runs third (after E and D)
        std::vector<std::string> expected;
    };
    // The list is A, B, C, D, E and is walked from the end. When C, at index 2, removes A, the
    // rest moves down one place and C sits at index 1; a plain countdown would run C again.
    // Removing E, which was already passed, moves nothing that is still to come.
    const std::vector<Case> cases = {
        {"an earlier listener not yet run", {"A"}, {"E", "D", "C", "B"}},
        {"one already run", {"E"}, {"E", "D", "C", "B", "A"}},
        {"every other", {"A", "B", "D", "E"}, {"E", "D", "C"}},
        {"itself and the next", {"C", "B"}, {"E", "D", "C", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new channel per case keeps the listeners of earlier cases out of this raise.
        auto* ch = engine::AssetRegistry::Get().Create<GameEvent>(std::string("Ch ") + c.name);
        std::map<std::string, GameEventListener*> byName;
        for (const char* n : {"A", "B", "C", "D", "E"}) {
            std::string name = n;
            // The name belongs to one turn of the loop and is copied; the case, the channel and
            // the map outlast the Raise below, so references are enough.
            byName[name] = Listener(name, ch, [&, name] {
                calls.push_back(name);
                if (name == "C")
                    for (auto& r : c.removed) ch->UnregisterListener(byName[r]);
            });
        }
        calls.clear();
        ch->Raise();
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(ch->ListenerCount(), 5u - c.removed.size());
    }
}

TEST_F(GameEventTest, ListenerRegisteredDuringRaiseWaitsForTheNextRaise) {
    GameEventListener* late = nullptr;
    Listener("A", channel, [&] {
        calls.push_back("A");
        // The guard adds the late listener only once. As the newest entry it then runs ahead of A
        // in the second raise.
        if (!late) late = Listener("Late", channel);
    });
    channel->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    calls.clear();
    channel->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"Late", "A"}));
}

TEST_F(GameEventTest, NestedRaiseWalksTheListAsItThenIs) {
    int depth = 0;
    Listener("A", channel);
    GameEventListener* b = nullptr;
    b = Listener("B", channel, [&] {
        calls.push_back("B");
        // B leaves the list before raising again, so the inner raise runs A alone. The outer walk
        // then goes on to A as well, which gives B, A, A.
        if (depth++ == 0) {
            channel->UnregisterListener(b);
            channel->Raise();  // sees only A
        }
    });
    channel->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A", "A"}));
    EXPECT_EQ(channel->ListenerCount(), 1u);
}

TEST_F(GameEventTest, RegisteredOnlyWhileEnabled) {
    auto* a = Listener("A", channel);
    EXPECT_TRUE(channel->IsRegistered(a));
    // Disabling the component and deactivating its object must each take the listener off the
    // channel, and reactivating must put it back; only the last of the three raises is heard.
    a->SetEnabled(false);
    channel->Raise();
    EXPECT_TRUE(calls.empty());
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    channel->Raise();
    EXPECT_TRUE(calls.empty());
    a->gameObject()->SetActive(true);
    channel->Raise();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(GameEventTest, DestroyedListenerIsNeverCalledAgain) {
    auto* a = Listener("A", channel);
    auto* b = Listener("B", channel);
    // Registered by code as well, with a channel its Event is not.
    auto* extra = engine::AssetRegistry::Get().Create<GameEvent>("Extra");
    extra->RegisterListener(b);
    engine::Destroy(a->gameObject());
    engine::Destroy(b->gameObject());
    Step();
    EXPECT_EQ(channel->ListenerCount(), 0u);
    // The component has to leave each channel it was registered with, not just the one in its
    // Event field.
    EXPECT_EQ(extra->ListenerCount(), 0u);
    channel->Raise();
    extra->Raise();
    EXPECT_TRUE(calls.empty());
}

TEST_F(GameEventTest, ListenerOutlivingItsChannelTearsDownSafely) {
    auto fresh = engine::AssetRegistry::CreateFresh<GameEvent>();
    auto* a = Listener("A", fresh.get());
    fresh->Raise();
    // The channel is destroyed while the listener is still enabled, so the listener's teardown
    // must not reach back into it.
    fresh.reset();
    a->Event = nullptr;  // what a scene would see after the asset went away
    engine::Destroy(a->gameObject());
    Step();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(GameEventTest, ListenerWithoutChannelReportsMissingReference) {
    auto* a = Listener("Lonely", nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "'Lonely' has no Event")) << log().Dump();
    // Clearing the log ensures that the second message comes from disabling, as the first came
    // from enabling.
    log().Clear();
    a->SetEnabled(false);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "'Lonely' has no Event")) << log().Dump();
}

}  // namespace
