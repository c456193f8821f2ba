/*
 * Covers event channels that carry a payload: how the value reaches the listeners, in what order,
 * and what they share. Listen builds a scene object with a typed listener and hooks it to a
 * channel, after which Raise hands the payload to the responses, newest listener first. Plain
 * records are copied per listener, while a shared pointer leads them to one common object. The
 * last test builds channels from JSON text instead of code and looks them up by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Json.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Events/DialogueGameEventListener.h"
#include "game/Events/IntEvent.h"
#include "game/Events/IntGameEventListener.h"
#include "game/Events/TypedGameEvent.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Events/UpgradeAnimationGameEventListener.h"
#include "game/Events/Vector3Event.h"
#include "support/TestWorld.h"

namespace {

// A payload with a number and a vector, so a change made by one listener would show up in the next
// if the record were shared.
struct Record {
    int hits = 0;
    std::vector<int> trail;
};
class RecordEvent : public game::TypedGameEvent<Record> {
    QUELMIRE_ASSET(RecordEvent)
};

class TypedGameEventTest : public testing_support::TestWorld {
protected:
    // The listener type is named by the caller and the channel type is deduced. The payload type
    // comes from Channel::Payload, which takes no part in deduction, so a lambda can be passed
    // directly and is converted to std::function.
    template <class Listener, class Channel>
    Listener* Listen(Channel* ch, std::function<void(typename Channel::Payload)> response) {
        Listener* made = nullptr;
        world().Instantiate(engine::Template{"Listener", [&](engine::GameObject& go) {
            made = go.AddComponent<Listener>();
            made->Event = ch;
            // The response is moved out, so this builder is good for a single Instantiate.
            made->Response = std::move(response);
        }});
        return made;
    }
};

TEST_F(TypedGameEventTest, PayloadReachesListenersLastRegisteredFirst) {
    auto* heat = engine::AssetRegistry::Get().Create<game::IntEvent>("Heat");
    std::vector<std::string> calls;
    Listen<game::IntGameEventListener>(heat, [&](int v) { calls.push_back("A" + std::to_string(v)); });
    Listen<game::IntGameEventListener>(heat, [&](int v) { calls.push_back("B" + std::to_string(v)); });
    heat->Raise(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"B10", "A10"}));
}

TEST_F(TypedGameEventTest, EachListenerGetsItsOwnCopyOfARecord) {
    RecordEvent ch;
    std::vector<int> seenHits;
    for (int i = 0; i < 3; ++i)
        Listen<game::TypedGameEventListener<Record>>(&ch, [&](Record r) {
            seenHits.push_back(r.hits);
            // Changing the parameter must stay local. If the listeners shared one record, the hits
            // seen would be 7, 107 and 207.
            r.hits += 100;
            r.trail.push_back(1);
        });
    Record sent{7, {}};
    ch.Raise(sent);
    // Checks what each listener received; the sender's record is checked separately, since it
    // could be changed even if the listeners had their own copies.
    EXPECT_EQ(seenHits, (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(sent.hits, 7);
}

TEST_F(TypedGameEventTest, SharedObjectPayloadIsTheSameObjectForEveryListener) {
    auto* dialogue = engine::AssetRegistry::Get().Create<game::DialogueGameEvent>("Dialogue");
    std::vector<game::DialogueEventData*> seen;
    for (int i = 0; i < 2; ++i)
        Listen<game::DialogueGameEventListener>(dialogue, [&](std::shared_ptr<game::DialogueEventData> d) {
            seen.push_back(d.get());
            // Each listener calls the callback of the same object, so two listeners end the
            // dialogue twice.
            if (d->callback) d->callback();
        });
    int ended = 0;
    auto data = std::make_shared<game::DialogueEventData>(nullptr, [&] { ++ended; });
    dialogue->Raise(data);
    ASSERT_EQ(seen.size(), 2u);
    // Pointers are compared, not contents: copying the shared_ptr must not copy the object behind
    // it.
    EXPECT_EQ(seen[0], data.get());
    EXPECT_EQ(seen[1], data.get());
    EXPECT_EQ(ended, 2);
}

TEST_F(TypedGameEventTest, RecordWithCallbacksKeepsThemInEveryCopy) {
    auto* reveal = engine::AssetRegistry::Get().Create<game::UpgradeAnimationGameEvent>("Reveal");
    int completed = 0, unlocked = 0;
    Listen<game::UpgradeAnimationGameEventListener>(reveal, [&](game::UpgradeAnimationData d) {
        EXPECT_EQ(d.unlockable, nullptr);
        d.onAnimationUnlock();
        d.onAnimationComplete();
        d.onAnimationComplete = nullptr;  // only this copy
    });
    // Registered second, so it runs first and brings completed to 1; the listener above then
    // raises it to 2 and calls the unlock callback once.
    Listen<game::UpgradeAnimationGameEventListener>(reveal, [&](game::UpgradeAnimationData d) {
        ASSERT_TRUE(d.onAnimationComplete);
        d.onAnimationComplete();
    });
    // The completion callback comes before the unlock callback in the constructor; swapping them
    // would swap the two totals.
    reveal->Raise(game::UpgradeAnimationData(nullptr, [&] { ++completed; }, [&] { ++unlocked; }));
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(unlocked, 1);
}

TEST_F(TypedGameEventTest, SelfUnregisterAndDestroyBehaveAsForPlainChannels) {
    auto* target = engine::AssetRegistry::Get().Create<game::Vector3Event>("Target");
    int a = 0, b = 0;
    // Captured by reference because it gets its value only when Listen returns, which is before
    // the first raise.
    game::TypedGameEventListener<engine::Vector3>* first = nullptr;
    first = Listen<game::TypedGameEventListener<engine::Vector3>>(target, [&](engine::Vector3) {
        ++a;
        target->UnregisterListener(first);
    });
    auto* second = Listen<game::TypedGameEventListener<engine::Vector3>>(target, [&](engine::Vector3) { ++b; });
    // The second listener runs first, then the first one runs and removes itself. The next raise
    // reaches only the second, leaving a at 1 and b at 2.
    target->Raise({1, 2, 3});
    target->Raise({1, 2, 3});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    engine::Destroy(second->gameObject());
    Step();
    // With both listeners gone, one by its own request and one by destruction, this raise must
    // find nobody.
    target->Raise({});
    EXPECT_EQ(b, 2);
    EXPECT_EQ(target->ListenerCount(), 0u);
}

// Every channel type can be authored in content.
TEST_F(TypedGameEventTest, EveryChannelTypeLoadsFromContent) {
    // The list is kept by hand, so a new channel type is covered only once its name is added here.
    const char* types[] = {"GameEvent",
                           "BonusHealthGameEvent",
                           "DialogueGameEvent",
                           "EnemyGameEvent",
                           "EnemySpawnGameEvent",
                           "IntEvent",
                           "ItemGameEvent",
                           "ManualEnemySpawnGameEvent",
                           "NotificationGameEvent",
                           "PowerRocksGameEvent",
                           "PowerupGameEvent",
                           "TileDestroyGameEvent",
                           "UnlockableGameEvent",
                           "UpgradeAnimationGameEvent",
                           "Vector3Event"};
    engine::Json doc = engine::Json::array();
    // Each entry gets a name derived from its type, such as MyIntEvent for IntEvent, so the lookup
    // below can tell them apart.
    for (const char* t : types) doc.push_back({{"type", t}, {"name", std::string("My") + t}});
    engine::ContentErrors errors;
    // A load failure stops the test here and prints the collected errors, before any lookup.
    ASSERT_TRUE(engine::AssetRegistry::Get().LoadText(doc.dump(), "events.json", errors)) << errors.ToString();
    for (const char* t : types) {
        auto* a = engine::AssetRegistry::Get().FindAsset(std::string("My") + t);
        ASSERT_NE(a, nullptr) << t;
        // Finding the name is not enough: the asset must also have been created as the type the
        // text asked for.
        EXPECT_STREQ(a->TypeName(), t);
    }
}

}  // namespace
