/*
 * Tests the potion asset by itself: its tier, its remaining time in seconds and the value it gives
 * for both. Tier and time are limited when set or added to, to 1 through 3 and to 1200 s. The
 * value is looked up by tier while time remains and comes from the resting entry otherwise. Tier
 * lists that are too short are covered twice, once when read and once when loaded from content.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "game/Unlockables/PotionSO.h"
#include "support/TestWorld.h"

namespace {

using game::PotionSO;

class PotionSOTest : public testing_support::TestWorld {
protected:
    // The index into the values is the tier, with index 0 for a potion that is not running, so
    // three tiers need four entries.
    PotionSO* Potion(std::vector<float> values = {1, 1.25f, 1.5f, 2}) {
        auto* p = engine::AssetRegistry::Get().Create<PotionSO>("Potion");
        p->potionTierValues = std::move(values);
        return p;
    }
};

TEST_F(PotionSOTest, TierSetterClamps) {
    auto* p = Potion();
    for (auto [set, stored] : {std::pair{0, 1}, {5, 3}, {2, 2}, {-3, 1}}) {
        p->SetTier(set);
        EXPECT_EQ(p->Tier(), stored) << set;
    }
}

TEST_F(PotionSOTest, TimeFieldsAndShares) {
    auto* p = Potion();
    // One second short of full: 1199 is 19 x 60 + 59, and 1199 / 1200 is 0.99917.
    p->TimeRemaining = 1199;
    EXPECT_EQ(p->MinutesRemaining(), 19);
    EXPECT_EQ(p->SecondsRemaining(), 59);
    EXPECT_NEAR(p->RemainingShare(), 0.99917f, 1e-4f);
    EXPECT_NEAR(p->GetProgress(), 1.0f - 0.99917f, 1e-4f);  // the effect's used share
    p->TimeRemaining = 0;
    EXPECT_FLOAT_EQ(p->RemainingShare(), 0.0f);
    EXPECT_FLOAT_EQ(p->GetProgress(), 1.0f);
    EXPECT_FALSE(p->IsActive());
}

TEST_F(PotionSOTest, CurrentValueByTierWhileActive) {
    auto* p = Potion();
    p->SetTier(2);
    p->TimeRemaining = 1199;
    // Tier 2 reads index 2. Without time left the tier is kept, but the value drops to index 0.
    EXPECT_FLOAT_EQ(p->GetCurrentValue(), 1.5f);
    p->TimeRemaining = 0;
    EXPECT_FLOAT_EQ(p->GetCurrentValue(), 1.0f);
}

// Tier 3 needs index 3, which a two-entry list lacks. The Try form reports this through its return
// value and a message naming the asset, while the plain form logs it and gives 1.
TEST_F(PotionSOTest, MissingTierValueIsLoggedNotRead) {
    auto* p = Potion({1, 1.25f});
    p->SetTier(3);
    p->TimeRemaining = 10;
    float v = -1;
    std::string error;
    EXPECT_FALSE(p->TryGetCurrentValue(v, error));
    EXPECT_NE(error.find("Potion"), std::string::npos);
    EXPECT_FLOAT_EQ(p->GetCurrentValue(), 1.0f);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Cannot read potion value")) << log().Dump();
    EXPECT_FLOAT_EQ(Potion({})->GetCurrentValue(), 0.0f);
}

TEST_F(PotionSOTest, AddTimeCapsAtTwentyMinutes) {
    auto* p = Potion();
    // Each call adds 300 s, and 1000 + 300 is cut to 1200.
    for (auto [from, to] : {std::pair{0, 300}, {1000, 1200}, {1200, 1200}}) {
        p->TimeRemaining = from;
        p->AddTime();
        EXPECT_EQ(p->TimeRemaining, to) << from;
    }
    EXPECT_TRUE(p->IsMaxed());
}

// Content with three values is refused at load time, and the error names the asset so it can be
// found in the file.
TEST_F(PotionSOTest, ContentNeedsFourTierValues) {
    engine::ContentErrors errors;
    EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(
        R"([{"type":"PotionSO","name":"WeakBrew","potionType":"Enemy","potionTierValues":[1,2,3]}])", "p.json", errors));
    EXPECT_TRUE(errors.Contains("WeakBrew")) << errors.ToString();
}

}  // namespace
