/*
 * Tests the coin pickup feedback of the HUD, from the collect event through the flying sprites to
 * the counter that punches, sounds and sums up the change. A collect event makes CoinAnimation
 * send out pooled sprites, and each arrival raises CoinCollectFinish, whose flag says whether it
 * was the last one out; CoinDisplay answers with a scale punch. The tests raise these events or
 * call the components directly, queue the random numbers the flight draws, and step simulated time
 * to reach exact moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Loot/Coin.h"
#include "game/UI/CoinAnimation.h"
#include "game/UI/CoinAnimationCoin.h"
#include "game/UI/CoinDisplay.h"
#include "game/UI/TopInfo.h"
#include "HudFixture.h"

namespace hud_test {
namespace {

using engine::Vector3;
using game::CoinAnimation;
using game::CoinDisplay;

class CoinFlightTest : public HudFixture {
protected:
    // One entry for each finish event, in order; true means no sprite was left in flight. It is
    // declared before the subscription whose callback writes to it, so it is destroyed after it.
    std::vector<bool> finishes;
    engine::Subscription finishSub;

    CoinFlightTest() {
        BuildHud();
        finishSub = CoinAnimation::CoinCollectFinish.Subscribe([this](bool f) { finishes.push_back(f); });
    }
    float Pitch() const { return engine::AudioEngine::GetGlobalParameter(CoinDisplay::PitchParameter); }
    // A running total, so tests compare it with a value taken beforehand.
    size_t Sounds() const { return engine::AudioEngine::Recorder().Count("start"); }
    // Searches inactive children too and then keeps the active ones, so sprites resting in the
    // pool are not counted.
    std::vector<game::CoinAnimationCoin*> Flying() const {
        std::vector<game::CoinAnimationCoin*> out;
        for (auto* c : hud.coinFlight->gameObject()->GetComponentsInChildren<game::CoinAnimationCoin>(true))
            if (c->gameObject()->activeSelf()) out.push_back(c);
        return out;
    }
};

// Counts outside the range are clamped, so 25000 gives the same 100 sprites as 10000, and zero or
// less gives none. With 0 to 8 coins mapped onto 0 to 4 sprites, the halves show the rounding: 3
// coins make 1.5 and become 2, 5 make 2.5 and also become 2, 7 make 3.5 and become 4.
TEST_F(CoinFlightTest, SpriteCountsFollowTheCurveAndRoundHalfToEven) {
    CoinAnimation& a = *hud.coinFlight;
    struct Case { int count; int sprites; };
    for (Case c : {Case{1, 1}, Case{10000, 100}, Case{25000, 100}, Case{0, 0}, Case{-3, 0}}) EXPECT_EQ(a.SpriteCount(c.count), c.sprites) << c.count;
    a.coinObjectRange = {0, 4};
    a.coinRange = {0, 8};
    for (Case c : {Case{1, 0}, Case{3, 2}, Case{5, 2}, Case{7, 4}, Case{8, 4}}) EXPECT_EQ(a.SpriteCount(c.count), c.sprites) << c.count;
    a.coinRange = {5, 5};  // equal ends map every count to the low end
    EXPECT_EQ(a.SpriteCount(9), 0);
}

// Follows two sprites with different burst times. Travel takes 1.5 s after the burst, so the
// first, with a burst of 1 s, arrives at 2.5 s and the second, with 1.5 s, at 3 s. Only the second
// arrival may report true.
TEST_F(CoinFlightTest, SpritesBurstTravelFadeAndFinishOnlyWhenNoneIsOut) {
    engine::Vector2 icon{1500, 900};
    // 100 coins make two sprites; each draws an angle, a radius, a burst distance and time and two offsets.
    random().PushFloats({0, 1, 40, 1, 0, 0, 0.5f, 1, 80, 1.5f, 10, -10});
    CoinAnimation::OnCollectCoin.Invoke(game::CoinCollectData({960, 540, 0}, {icon.x, icon.y, 0}, 100));
    auto coins = Flying();
    ASSERT_EQ(coins.size(), 2u);
    // Gives a sprite's centre in screen pixels, which is why canvas distances are multiplied by
    // the scale factor in the checks.
    auto screen = [](game::CoinAnimationCoin* c) {
        return engine::RectTransform::Of(c->gameObject())->LocalToScreen({0, 0});
    };
    StepSeconds(1);
    EXPECT_NEAR(screen(coins[0]).x - 960, 40 * hud.canvas->ScaleFactor(), 1.5f) << "burst along the drawn direction";
    StepSeconds(1.5f);  // the first one's travel ends at 2.5 s
    Step();
    EXPECT_EQ(finishes, std::vector<bool>{false}) << "one sprite still out";
    // Moves past the 3 s mark, with one extra frame to absorb rounding.
    StepSeconds(0.5f + kFrame);
    EXPECT_EQ(finishes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(hud.coinFlight->IdleCoins(), 2);
    // Reused sprites come back opaque and land on the icon within the variation.
    random().PushFloats({0, 1, 40, 1, 10, -10});
    CoinAnimation::OnCollectCoin.Invoke(game::CoinCollectData({960, 540, 0}, {icon.x, icon.y, 0}, 1));
    auto again = Flying();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FLOAT_EQ(again[0]->image->color.a, 1);
    // The flight ends at 2.5 s, so this lies halfway through the fade.
    StepSeconds(2.45f);
    EXPECT_LT(again[0]->image->color.a, 1) << "fading over the last tenth of a second";
    StepSeconds(0.05f + kFrame);
    EXPECT_EQ(finishes.back(), true);
    float scale = hud.canvas->ScaleFactor();
    // The arrived sprite is back in the pool, but it still exists and keeps its last position, so
    // the landing point can be read from it.
    engine::Vector2 landed = screen(again[0]);
    EXPECT_NEAR(landed.x, icon.x + 10 * scale, 3);
    EXPECT_NEAR(landed.y, icon.y - 10 * scale, 3);
}

// A zero position means there is no place to fly from. No sprite is sent out, and the finish event
// comes at once with true, giving the 0.2 s punch and one sound.
TEST_F(CoinFlightTest, APickupWithoutOriginPunchesAndSoundsAtOnce) {
    game::Coin coin;
    coin.coinCount = content.coins;
    size_t before = Sounds();
    coin.OnCollect(3, {0, 0, 0});
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_TRUE(hud.coins->ScaleTween().IsActive());
    EXPECT_FLOAT_EQ(hud.coins->ScaleTween().Duration(), 0.2f);
    EXPECT_EQ(Sounds() - before, 1u);
}

// A tween handle is kept to tell whether a later event replaced the punch or left it running.
// After one frame the punch is still too young; three frames later it gives way to the shorter
// 0.125 s punch of an arrival that was not the last.
TEST_F(CoinFlightTest, ArrivalsPunchOncePerFrameAndYoungPunchesAreLeftAlone) {
    CoinAnimation::CoinCollectFinish.Invoke(true);
    engine::Tween first = hud.coins->ScaleTween();
    CoinAnimation::CoinCollectFinish.Invoke(true);
    EXPECT_TRUE(hud.coins->ScaleTween() == first) << "one final punch a frame";
    Step();
    CoinAnimation::CoinCollectFinish.Invoke(false);
    EXPECT_TRUE(hud.coins->ScaleTween() == first) << "a punch younger than 0.05 s stays";
    Step(3);
    CoinAnimation::CoinCollectFinish.Invoke(false);
    EXPECT_FALSE(hud.coins->ScaleTween() == first);
    EXPECT_FLOAT_EQ(hud.coins->ScaleTween().Duration(), 0.125f);
}

// Each sound adds 0.1 to the pitch up to a limit of 1: the fifth plays at 0.5, and the tenth to
// twelfth all play at 1.
TEST_F(CoinFlightTest, ThePickupPitchRisesPerSoundAndResetsHalfASecondAfterTheLast) {
    std::vector<float> pitches;
    size_t before = Sounds();
    for (int i = 0; i < 12; ++i) {
        hud.coins->PlayPopupSound();
        pitches.push_back(Pitch());
        StepSeconds(0.1f);
    }
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(pitches[static_cast<size_t>(i)], std::min(1.0f, 0.1f * static_cast<float>(i + 1)), 1e-5f) << i;
    EXPECT_EQ(Sounds() - before, 12u);
    // A sound within 0.1 s of the last one does not start.
    hud.coins->PlayPopupSound();
    hud.coins->PlayPopupSound();
    EXPECT_EQ(Sounds() - before, 13u);
    // At 0.45 s the half second has not passed, and the further 0.1 s takes it to 0.55 s.
    StepSeconds(0.45f);
    EXPECT_GT(hud.coins->CurrentSoundPopupCount(), 0) << "the reset waits for the last sound";
    StepSeconds(0.1f);
    EXPECT_EQ(hud.coins->CurrentSoundPopupCount(), 0);
}

// The cases run on one counter without a pause, so they build on each other: 5 - 2 gives +3, and
// the next 4 raise the text still on show to +7.
TEST_F(CoinFlightTest, ChangeTextsSumAFrameAndKeepAddingWhileShown) {
    Step();
    struct Case { const char* name; std::vector<int> frame; const char* text; bool red; };
    for (const Case& c : {Case{"no change", {0}, "+0", false}, Case{"gain and loss", {5, -2}, "+3", false},
                          Case{"while shown", {4}, "+7", false}}) {
        for (int change : c.frame) content.coins->SetValue(content.coins->value + change);
        Step();
        EXPECT_EQ(hud.coins->updateText->text, c.text) << c.name;
        EXPECT_EQ(hud.coins->updateText->color.r, c.red ? hud.coins->redColor.r : hud.coins->greenColor.r) << c.name;
    }
    // Lets the text disappear so that the next change starts a new sum; otherwise the loss of 20
    // further down would be taken off the earlier gain.
    StepSeconds(3);
    content.coins->SetValue(content.coins->value + 1500);
    Step();
    EXPECT_EQ(hud.coins->updateText->text, "+1.5K");
    StepSeconds(3);
    content.coins->SetValue(content.coins->value - 20);
    Step();
    EXPECT_EQ(hud.coins->updateText->text, "-20");
    EXPECT_EQ(hud.coins->updateText->color.r, hud.coins->redColor.r);
}

TEST_F(CoinFlightTest, DroppedCoinsAimAtTheIconAtTheirOwnHeight) {
    auto* camGo = engine::GameObject::Create("Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->pixelWidth = 960;
    cam->pixelHeight = 540;
    camGo->transform()->SetPosition({0, 10, -7.5f});
    camGo->transform()->LookAt({0, 0, 0});
    auto* drop = engine::GameObject::Create("Drop");
    drop->transform()->SetPosition({3, 0.5f, 2});
    CoinDisplay::StaticIconPosition = {960, 540, 0};  // the middle of the interface
    Vector3 p = CoinDisplay::ConvertOverlayUIPositionToWorld(drop->transform(), cam);
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    // The camera is half the interface's 1920 by 1080 size, so the icon at (960, 540) corresponds
    // to pixel (480, 270).
    engine::Camera::ScreenRay ray = cam->ScreenPointToRay({480, 270});
    Vector3 along = p - ray.origin;
    // The cross product of two parallel vectors is zero, so this holds only if the point lies on
    // the line of the ray.
    EXPECT_NEAR(Vector3::Cross(along, ray.direction).magnitude(), 0, 1e-3f) << "on the ray through the icon";
    EXPECT_EQ(CoinDisplay::ConvertOverlayUIPositionToWorld(drop->transform(), nullptr), Vector3{});
}

TEST_F(CoinFlightTest, AfterASwapCoinsHeadForTheLeftCounterAndOnlyItPunches) {
    auto side = [this](const char* name, engine::Vector2 at) {
        auto* go = engine::GameObject::Create(name, hud.canvas->transform());
        engine::RectTransform::Ensure(go)->SetAnchoredPosition(at);
        auto* group = go->AddComponent<engine::CanvasGroup>();
        auto* icon = engine::GameObject::Create("Icon", go->transform());
        engine::RectTransform::Ensure(icon);
        auto* d = go->AddComponent<CoinDisplay>();
        d->coinFrameIcon = icon->transform();
        return group;
    };
    // Waking is deferred until both canvases are assigned, because AddComponent would otherwise
    // wake the bar and the counters before their references are set.
    world().BeginDeferAwake();
    auto* bar = engine::GameObject::Create("Top")->AddComponent<game::TopInfo>();
    bar->rightCanvas = side("Right", {600, 400});
    bar->leftCanvas = side("Left", {-600, 400});
    world().EndDeferAwake();
    // The fixture's own counter also reacts to coins and would interfere with the published icon
    // position.
    hud.coins->SetEnabled(false);  // only the bar's two counters
    Step();
    bar->SwapCanvas(false);
    Step();
    EXPECT_LT(CoinDisplay::StaticIconPosition.x, 960) << "the left icon is published";
    CoinAnimation::CoinCollectFinish.Invoke(true);
    EXPECT_TRUE(bar->leftCoinDisplay->ScaleTween().IsActive());
    EXPECT_FALSE(bar->rightCoinDisplay->ScaleTween().IsActive());
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(bar->leftCanvas->alpha, 1);
    EXPECT_FLOAT_EQ(bar->rightCanvas->alpha, 0);
}

}  // namespace
}  // namespace hud_test
