/*
 * Checks the easing curves against their written-out formulas, then the material flashes built on
 * tweens, and last the shared owner of the time scale. The flash tests advance the world by fixed
 * frames of 1/64 s, so a 0.25 s flash lasts 16 frames, and read the blend value back from the
 * material. Freezing through the time scale owner separates flashes that run in real time from
 * those that follow game time. Freezes are held per key address, so a test must release or reset
 * what it froze before it can see game time move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Managers/TimeScaleOwner.h"
#include "game/Misc/Easing.h"
#include "game/Misc/TweenUtility.h"
#include "support/TestWorld.h"

using game::Easing;
using ET = game::Easing::EaseType;

TEST(EasingTest, TableMatchesTheExactFormulas) {
    const float t = 0.3f;
    const float pi = 3.1415927f;
    struct Case {
        ET type;
        float expected;
    } cases[] = {
        {ET::InSine, 1.0f - std::cos(t * pi * 0.5f)},
        {ET::OutSine, std::sin(t * pi * 0.5f)},
        {ET::InQuad, t * t},
        {ET::OutQuad, 1.0f - (1.0f - t) * (1.0f - t)},
        {ET::InCubic, t * t * t},
        {ET::OutCubic, 1.0f - std::pow(1.0f - t, 3.0f)},
        {ET::InQuart, t * t * t * t},
        {ET::OutQuart, 1.0f - std::pow(1.0f - t, 4.0f)},
        {ET::InCirc, 1.0f - std::sqrt(1.0f - t * t)},
        {ET::OutCirc, std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f))},
        {ET::InBack, 2.70158f * t * t * t - 1.70158f * t * t},
        {ET::OutBack, 1.0f + 2.70158f * std::pow(t - 1.0f, 3.0f) + 1.70158f * std::pow(t - 1.0f, 2.0f)},
        {ET::InBounce, 1.0f - (7.5625f * ((1.0f - t) - 0.54545456f) * ((1.0f - t) - 0.54545456f) + 0.75f)},
        {ET::OutBounce, 7.5625f * t * t},
    };
    for (const auto& c : cases) {
        // This comparison is exact, so reordering the arithmetic of an easing function can fail
        // here even if the curve stays the same.
        EXPECT_EQ(Easing::FindEaseType(c.type)(t), c.expected) << static_cast<int>(c.type);
        // The end points get a tolerance because terms such as the cosine of half pi do not come
        // out as exactly zero in floats.
        EXPECT_NEAR(Easing::FindEaseType(c.type)(0.0f), 0.0f, 1e-6f) << static_cast<int>(c.type);
        EXPECT_NEAR(Easing::FindEaseType(c.type)(1.0f), 1.0f, 1e-6f) << static_cast<int>(c.type);
    }
    EXPECT_EQ(Easing::EaseTypeDictionary().size(), 14u);
    // An input of 0.5 lies in the second arc of the bounce: 7.5625 times 0.04545 squared, plus
    // 0.75, is about 0.7656.
    EXPECT_FLOAT_EQ(Easing::easeOutBounce(0.5f), 7.5625f * (0.5f - 0.54545456f) * (0.5f - 0.54545456f) + 0.75f);
    EXPECT_EQ(Easing::FindEaseType(ET::OutBack), &Easing::easeOutBack);
    // The value 14 has no entry in the table, and the lookup must throw rather than hand back a
    // null function.
    EXPECT_THROW(Easing::FindEaseType(static_cast<ET>(14)), std::out_of_range);
}

namespace {
class TweenUtilityTest : public testing_support::TestWorld {};
}  // namespace

TEST_F(TweenUtilityTest, FlashRunsInRealTimeEvenWhenFrozen) {
    auto mat = engine::Material::Create();
    int key = 0;
    game::TimeScaleOwner::Freeze(&key);
    game::TweenUtility::FlashSprite(0.25f, mat);
    // One frame is enough to show the flash has begun despite the freeze, and 15 more complete its
    // 16.
    Step(1);
    EXPECT_GT(mat->GetFloat("_HitEffectBlend"), 0.0f);
    EXPECT_LE(mat->GetFloat("_HitEffectBlend"), 0.5f);
    Step(15);
    EXPECT_FLOAT_EQ(mat->GetFloat("_HitEffectBlend"), 0.0f);
}

TEST_F(TweenUtilityTest, GameTimeFlashStopsTheOldOneAndSwapsTheMaterialAtTheEnd) {
    auto* go = engine::GameObject::Create("Enemy");
    auto* rend = go->AddComponent<engine::SpriteRenderer>();
    auto flashMat = engine::Material::Create("Sprite", "flash");
    auto endMat = engine::Material::Create("Sprite", "normal");
    rend->sharedMaterial = flashMat;
    // This flash is long enough to be still running when the next one starts on the same material;
    // both would otherwise write the same blend value.
    engine::Tween first = game::TweenUtility::FlashSprite(1.0f, flashMat);
    game::TweenUtility::FlashSprite(0.25f, flashMat, rend, endMat, engine::Ease::Linear, 1.0f);
    EXPECT_FALSE(first.IsActive());
    int key = 0;
    game::TimeScaleOwner::Freeze(&key);
    // Half a second of frames passes, twice the length of the flash, without using up its time.
    Step(32);
    EXPECT_EQ(rend->sharedMaterial, flashMat);  // frozen: nothing moves
    game::TimeScaleOwner::Release(&key);
    // Eight frames are 0.125 s, half of the flash, so a linear fade from 1 stands at 0.5.
    Step(8);
    EXPECT_FLOAT_EQ(flashMat->GetFloat("_HitEffectBlend"), 0.5f);
    EXPECT_EQ(rend->sharedMaterial, flashMat);
    Step(8);
    EXPECT_FLOAT_EQ(flashMat->GetFloat("_HitEffectBlend"), 0.0f);
    EXPECT_EQ(rend->sharedMaterial, endMat);

    // The renderer gone by the end: no swap, no crash.
    game::TweenUtility::FlashSprite(0.25f, flashMat, rend, endMat, engine::Ease::Linear, 1.0f);
    engine::Destroy(go);
    // Twenty frames run past the flash's 16, so its end is reached with the renderer already
    // destroyed.
    Step(20);
}

TEST_F(TweenUtilityTest, InOutFlashJumpsUpThenFades) {
    auto mat = engine::Material::Create();
    game::TweenUtility::FlashSpriteInOut(0.25f, mat);
    Step(1);
    EXPECT_GT(mat->GetFloat("_HitEffectBlend"), 0.4f);
    Step(16);
    EXPECT_FLOAT_EQ(mat->GetFloat("_HitEffectBlend"), 0.0f);
}

TEST(TimeScaleOwnerTest, FreezesNestAndReleasesAreIdempotent) {
    game::TimeScaleOwner::Reset();
    int a = 0, b = 0;
    game::TimeScaleOwner::Freeze(&a);
    // Freezing twice with one key counts as one holder, which is why three calls give a count of
    // two.
    game::TimeScaleOwner::Freeze(&a);
    game::TimeScaleOwner::Freeze(&b);
    EXPECT_EQ(game::TimeScaleOwner::HolderCount(), 2u);
    game::TimeScaleOwner::Release(&a);
    // The repeated release must not use up the hold that b still has.
    game::TimeScaleOwner::Release(&a);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // A base scale set during a freeze is only remembered; it takes effect when the last holder
    // lets go.
    game::TimeScaleOwner::SetBaseScale(0.5f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    game::TimeScaleOwner::Release(&b);
    EXPECT_EQ(engine::Time::timeScale, 0.5f);
    game::TimeScaleOwner::Reset();
    engine::Time::Reset();
}
