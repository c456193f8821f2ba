/*
 * Checks which pickup sounds play as items enter the inventory, using the audio recorder in place
 * of real output. PickUpAt sets the game clock directly and adds one item, so timing depends on
 * the given times and not on frames. The inventory keeps a counter for the pitch, a short guard
 * against overlapping pops and two sound instances, one for ordinary and one for rare items.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Managers/LootManager.h"
#include "LootFixture.h"

namespace {

using engine::AudioEngine;

class PopSoundTest : public economy_test::EconomyWorld {
protected:
    void SetUp() override {
        engine::ContentErrors errors;
        ASSERT_TRUE(engine::AssetRegistry::Get().LoadText(R"([
            {"type": "AudioEventSO", "name": "Pop", "eventReference": "event:/SFX/ItemPop"},
            {"type": "AudioEventSO", "name": "RarePop", "eventReference": "event:/SFX/ItemPopRare"},
            {"type": "AudioEventSO", "name": "CoinSound", "eventReference": "event:/SFX/Coin"}])",
                                                          "audio.json", errors))
            << errors.ToString();
        inventory->pickupSound = engine::AssetRegistry::Get().Find<game::AudioEventSO>("Pop");
        inventory->rarePickupSound = engine::AssetRegistry::Get().Find<game::AudioEventSO>("RarePop");
        Item("ore", Rarity::Common);
        Item("crown", Rarity::Legendary);
        // Items have to be registered before a pickup, since an id the registry does not know
        // makes no sound.
        game::LootManager::LoadAllItems();
        engine::GameObject::Create("Audio")->AddComponent<game::AudioManager>();
        // Drops whatever the setup recorded, so counts in a test begin at zero.
        AudioEngine::Recorder().Clear();
    }
    void PickUpAt(double time, const std::string& id) {
        engine::Time::time = time;
        inventory->AddToDictionary(id, 1);
    }
    size_t Starts(const char* path) { return AudioEngine::Recorder().Count("start", path); }
    float Pitch() { return AudioEngine::GetGlobalParameter("item_collect_pitch"); }
};

TEST_F(PopSoundTest, PitchClimbsThroughABurstAndStartsAgainAfterTheReset) {
    // The pitch rises by 0.1 per pop and is back at 0.1 on the fifth. That pop follows the fourth
    // by the same 0.15 seconds as the others, so it is not a longer pause that restarts the climb.
    std::pair<double, float> pops[] = {{0.0, 0.1f}, {0.15, 0.2f}, {0.30, 0.3f}, {0.45, 0.4f}, {0.60, 0.1f}};
    for (auto [time, pitch] : pops) {
        PickUpAt(time, "ore");
        EXPECT_FLOAT_EQ(Pitch(), pitch) << "at " << time;
    }
    EXPECT_EQ(Starts("event:/SFX/ItemPop"), 5u);
}

TEST_F(PopSoundTest, OverlappingPopsStaySilent) {
    // Ten pickups from 0.00 to 0.09 give one sound, though all ten are counted. Silent pickups do
    // not extend the guard: the one at 0.1 sounds just 0.01 after the last silent one.
    for (int i = 0; i < 10; ++i) PickUpAt(i * 0.01, "ore");
    EXPECT_EQ(Starts("event:/SFX/ItemPop"), 1u);
    EXPECT_EQ(inventory->CountOf("ore"), 10);
    PickUpAt(0.1, "ore");  // the guard has run out
    EXPECT_EQ(Starts("event:/SFX/ItemPop"), 2u);
}

TEST_F(PopSoundTest, RarePopsAlwaysSoundAndLeaveThePitchAlone) {
    PickUpAt(0.0, "ore");
    // Both crowns fall within the guard time started by the ore and still sound. The counter stays
    // at 1, from the ore alone.
    PickUpAt(0.01, "crown");
    PickUpAt(0.02, "crown");
    EXPECT_EQ(Starts("event:/SFX/ItemPopRare"), 2u);
    EXPECT_EQ(inventory->currentSoundPopupCount, 1);
}

TEST_F(PopSoundTest, FrozenTimeKeepsTheCounterAndTheGuard) {
    PickUpAt(0.0, "ore");
    PickUpAt(0.0, "ore");  // game time stands still: still guarded
    EXPECT_EQ(Starts("event:/SFX/ItemPop"), 1u);
    EXPECT_EQ(inventory->currentSoundPopupCount, 1);
}

TEST_F(PopSoundTest, OnlyTheInstanceThatWentInvalidIsMadeAgain) {
    PickUpAt(0.0, "ore");
    // The first ordinary pickup has already created both instances, so the rare one is valid
    // before any rare item was collected.
    engine::EventInstance rare = inventory->rarePopupSoundInstance;
    engine::EventInstance normal = inventory->popupSoundInstance;
    ASSERT_TRUE(rare.isValid());
    // The local copy refers to the same underlying instance, so releasing it also makes the
    // inventory's handle invalid.
    normal.release();
    size_t creates = AudioEngine::Recorder().Count("create");
    // One second later the guard is over, so this pickup has to play and finds the dead instance.
    PickUpAt(1.0, "ore");
    EXPECT_EQ(AudioEngine::Recorder().Count("create"), creates + 1);
    EXPECT_EQ(inventory->rarePopupSoundInstance, rare);
    EXPECT_TRUE(inventory->popupSoundInstance.isValid());
    EXPECT_NE(inventory->popupSoundInstance, normal);
}

TEST_F(PopSoundTest, UnregisteredIdsMakeNoSound) {
    PickUpAt(0.0, "mystery");
    EXPECT_EQ(AudioEngine::Recorder().Count("start"), 0u);
}

TEST_F(PopSoundTest, CoinSoundPlaysOnRequestEvenForNothing) {
    coin->coinSound = engine::AssetRegistry::Get().Find<game::AudioEventSO>("CoinSound");
    // The flag alone decides: adding 0 with true plays the sound, adding 5 with false does not. It
    // is recorded as a one-shot, not as a start.
    coin->AdjustCount(0, true);
    coin->AdjustCount(5, false);
    EXPECT_EQ(AudioEngine::Recorder().Count("oneShot", "event:/SFX/Coin"), 1u);
}

class NoAudioTest : public economy_test::EconomyWorld {};

// Sound is optional for the inventory. Without an audio manager the subscriber still receives the
// amount of 2, and no instance is created.
TEST_F(NoAudioTest, WithoutAnAudioManagerAddsStillCount) {
    Item("ore");
    game::LootManager::LoadAllItems();
    int added = 0;
    auto sub = inventory->OnAddItem.Subscribe([&](game::ItemScriptableObject*, int n) { added += n; });
    inventory->AddToDictionary("ore", 2);
    EXPECT_EQ(added, 2);
    EXPECT_FALSE(inventory->popupSoundInstance.isValid());
}

}  // namespace
