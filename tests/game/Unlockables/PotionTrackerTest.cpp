/*
 * Follows potions from running to expired through the tracker that counts them down. The fixture
 * registers three potions in the save data, and a tracker made by a test picks up those with time
 * left on the first step. From then on it takes whole seconds off them in real time, and an expiry
 * reaches the fixture by two routes: a static event and a notification channel with a listener.
 * The tests therefore step once before they measure any time.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/Events/NotificationGameEvent.h"
#include "game/Events/NotificationGameEventListener.h"
#include "game/Saving/GameData.h"
#include "game/UI/NotificationData.h"
#include "game/UI/PotionTracker.h"
#include "game/Unlockables/PotionSO.h"
#include "support/TestWorld.h"

namespace {

using game::PotionSO;
using game::PotionTracker;

class PotionTrackerTest : public testing_support::TestWorld {
protected:
    PotionTrackerTest() {
        auto& r = engine::AssetRegistry::Get();
        data = r.Create<game::GameData>("Save");
        channel = r.Create<game::NotificationGameEvent>("Expired");
        time = Potion(PotionSO::PotionType::Time, 1);
        enemy = Potion(PotionSO::PotionType::Enemy, 5);
        // Has no time left, so it must not appear among the active potions in any test.
        Potion(PotionSO::PotionType::Rarity, 0);
        subs += PotionTracker::OnPotionActive.Subscribe([this](PotionSO* p) { active.push_back(p); });
        subs += PotionTracker::OnPotionExpire.Subscribe([this](PotionSO* p) { expired.push_back(p); });
    }
    PotionSO* Potion(PotionSO::PotionType type, int time) {
        // The number is the type's enum value, which makes the name, and with it the notification
        // title, predictable.
        auto* p = engine::AssetRegistry::Get().Create<PotionSO>("Potion" + std::to_string(static_cast<int>(type)));
        p->type = type;
        p->TimeRemaining = time;
        p->potionName = p->name;
        data->potions[type] = p;
        return p;
    }
    // Builds a listener and a tracker on one object, both using the same channel, so that titles
    // records what the tracker sends.
    PotionTracker* Tracker(bool tick) {
        auto* go = engine::GameObject::Create("Potions");
        auto* listener = go->AddComponent<game::NotificationGameEventListener>();
        listener->Event = channel;
        listener->Response = [this](std::shared_ptr<game::NotificationData> n) { titles.push_back(n->title); };
        // The component was already enabled when it was added, before it had an Event. Switching
        // it off and on makes it register again, this time with the channel.
        listener->SetEnabled(false);
        listener->SetEnabled(true);
        auto* t = go->AddComponent<PotionTracker>();
        t->gameData = data;
        t->expireNotification = channel;
        t->notificationTitle = "{0} has worn off";
        t->tickPotions = tick;
        return t;
    }

    game::GameData* data = nullptr;
    game::NotificationGameEvent* channel = nullptr;
    PotionSO* time = nullptr;
    PotionSO* enemy = nullptr;
    std::vector<PotionSO*> active, expired;
    std::vector<std::string> titles;
    // The events are static and the callbacks capture this fixture, so the subscriptions must not
    // outlive it. As the last member it is destroyed first, before the vectors the callbacks write
    // to.
    engine::SubscriptionSet subs;
};

TEST_F(PotionTrackerTest, TicksOncePerRealSecondAndAnnouncesExpiries) {
    auto* tracker = Tracker(true);
    Step();
    // Announced in the order of the save data, without the potion that has no time.
    EXPECT_EQ(active, (std::vector<PotionSO*>{time, enemy}));
    StepSeconds(1.0f);
    EXPECT_EQ(expired, (std::vector<PotionSO*>{time}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Potion0 has worn off"}));
    EXPECT_EQ(PotionTracker::expiredPotions, (std::vector<PotionSO*>{time}));
    EXPECT_EQ(enemy->TimeRemaining, 4);
    StepSeconds(4.0f);
    EXPECT_EQ(expired, (std::vector<PotionSO*>{time, enemy}));
    EXPECT_TRUE(tracker->activePotions.empty());
    // Records the partial second left after the last expiry, which must neither grow nor be
    // cleared while nothing is active.
    float before = tracker->seconds;
    StepSeconds(2.0f);
    EXPECT_EQ(tracker->seconds, before);  // an empty list accumulates nothing
}

TEST_F(PotionTrackerTest, RealTimeCountsWhileGameTimeIsFrozen) {
    Tracker(true);
    Step();
    engine::Time::timeScale = 0;
    // Three real seconds take the potion from 5 to 2 although no game time passes.
    StepSeconds(3.0f);
    engine::Time::timeScale = 1;
    EXPECT_EQ(enemy->TimeRemaining, 2);
}

TEST_F(PotionTrackerTest, UnevenFramesKeepTheRemainderAndTickAtMostOncePerFrame) {
    Tracker(true);
    Step();
    // 0.3 s frames: ticks after 1.2, 2.1, 3.0 s (carrying), not every 4th frame.
    Step(10, 0.3f);
    // Dropping the remainder would tick only on the 4th and 8th frames and leave 3 here.
    EXPECT_EQ(enemy->TimeRemaining, 2);
    // A hitch of 3 s still gives one tick in that frame, and the rest follows.
    Step(1, 3.0f);
    EXPECT_EQ(enemy->TimeRemaining, 1);
    // About 2 s are still owed after the hitch, so even a frame of 0.01 s brings another tick.
    Step(1, 0.01f);
    EXPECT_EQ(enemy->TimeRemaining, 0);
}

TEST_F(PotionTrackerTest, NonTickingTrackersLeaveTimeAlone) {
    auto* tracker = Tracker(false);
    Step();
    // Longer than both running times, 1 s and 5 s, so a tracker that did tick would have emptied
    // its list by now.
    StepSeconds(6.0f);
    EXPECT_EQ(enemy->TimeRemaining, 5);
    EXPECT_EQ(tracker->activePotions.size(), 2u);
    EXPECT_TRUE(expired.empty());
}

}  // namespace
