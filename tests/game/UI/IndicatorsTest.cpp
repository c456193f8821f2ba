/*
 * Covers the HUD's smaller indicators: the crit counter, effect bars, powerup popups, the revive
 * text and the pip health bar. IndicatorsTest adds four fake effects and the crit and revive
 * channels to the content before the HUD is built, then steers the effects by their plain fields.
 * PipBarTest switches the content to the pip bar and builds at once, so its tests start with a
 * finished HUD. Most timed checks step a little past the animation's length, so that its last
 * frame has run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/text/Typewriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "game/Events/PowerupGameEvent.h"
#include "game/Managers/GameManager.h"
#include "game/Powerups/HealthPowerups.h"
#include "game/Powerups/PowerupData.h"
#include "game/Powerups/StatPowerups.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/UI/CritIndicator.h"
#include "game/UI/EffectDisplay.h"
#include "game/UI/EffectDisplayManager.h"
#include "game/UI/NewHealthUI.h"
#include "game/UI/NewHealthUIManager.h"
#include "game/UI/PowerupUIManager.h"
#include "game/UI/PowerupUIPopup.h"
#include "game/UI/ReviveAnimation.h"
#include "HudFixture.h"

namespace hud_test {
namespace {

// An effect whose state the test sets.
struct FakeEffect : game::IEffect {
    // An effect counts towards the achievement unless a test says otherwise, so activating it is
    // enough.
    bool active = false, counts = true;
    float progress = 0;
    bool IsActive() const override { return active; }
    std::string GetIcon() const override { return "Potion"; }
    std::string GetItemIcon() const override { return {}; }
    std::string GetEffectIcon() const override { return {}; }
    std::string GetName() const override { return "fake"; }
    std::string GetDesc() const override { return {}; }
    std::string GetValue() const override { return {}; }
    // The part already used up, from 0 to 1; the display shows what is left.
    float GetProgress() const override { return progress; }
    bool ContributeAchievement() const override { return counts; }
};

// A powerup neither stat nor health.
class OddPowerup : public game::PowerupSO {
public:
    const char* TypeName() const override { return "OddPowerup"; }
    void CollectPowerup() override {}
    bool IsActive() const override { return false; }
    std::string GetValue() const override { return {}; }
    float GetProgress() const override { return 0; }
};

class IndicatorsTest : public HudFixture {
protected:
    // The content keeps pointers to these, so they live in the fixture for the whole test.
    FakeEffect effects[4];
    int overloads = 0;

    IndicatorsTest() {
        for (auto& e : effects) content.effects.push_back(&e);
        // The inner assignment creates the channel, stores it in the content and hands it to the
        // variable in one step, so both use the same one.
        content.critNumber = Int("Crit", 1, content.critChanged = Channel("CritChanged"));
        content.revived = Channel("Revived");
    }
    void Build() {
        BuildHud();
        // The display manager exists only after BuildHud(), so the trigger is attached here and
        // the first frame is not counted.
        hud.effects->overloadedTrigger = [this] { ++overloads; };
    }
    // Returns null for an effect that wasn't in the content at build time. The tests use the
    // result unchecked, so they should ask only for effects they have added.
    game::EffectDisplay* DisplayOf(game::IEffect* e) {
        for (auto& [effect, display] : hud.effects->powerupDisplays)
            if (effect == e) return display;
        return nullptr;
    }
};

TEST_F(IndicatorsTest, TheCritCounterGlowsAtTen) {
    Build();
    EXPECT_EQ(content.critNumber->value, 1) << "reset at the start";
    EXPECT_FLOAT_EQ(hud.crit->canvasGroup->alpha, 0) << "hidden without the skill";
    // 9 is the last value with the normal look: the glow needs the full 10, not just a value close
    // to it.
    content.critNumber->SetValue(9);
    EXPECT_EQ(hud.crit->critTextObject->text, "9/10");
    EXPECT_EQ(hud.crit->critTextObject->color, hud.crit->normalColor);
    EXPECT_EQ(hud.crit->pickaxeImage->material, nullptr);
    content.critNumber->SetValue(10);
    EXPECT_EQ(hud.crit->critTextObject->text, "10/10");
    EXPECT_EQ(hud.crit->critTextObject->color, hud.crit->critColor);
    EXPECT_EQ(hud.crit->pickaxeImage->material, hud.crit->critMaterial);
    // The punch is a tween and shows only after some frames, unlike the text, colour and material,
    // which change at once.
    Step(2);
    EXPECT_GT(hud.crit->critTextObject->transform()->localScale.x, 1.0f) << "punched";
}

TEST_F(IndicatorsTest, AnEffectShowsDrainsAndHidesWhenItEnds) {
    Build();
    FakeEffect& e = effects[0];
    // Set before Show() because the display hides itself as soon as it finds its effect inactive.
    e.active = true;
    game::EffectDisplay* d = DisplayOf(&e);
    // A hidden display is left out of the layout, so it leaves no gap between the visible ones.
    EXPECT_TRUE(d->layoutElement->ignoreLayout);
    d->Show(&e);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(d->canvasGroup->alpha, 1);
    EXPECT_FALSE(d->layoutElement->ignoreLayout);
    e.progress = 0.25f;
    StepSeconds(0.2f);
    // The bar is 1 minus the progress: 0.25 used leaves 0.75.
    EXPECT_FLOAT_EQ(d->bar->fillAmount, 0.75f);
    e.active = false;
    StepSeconds(0.2f);
    // The display stops being active and leaves the layout first, while its fade out needs the
    // further 0.3 seconds below.
    EXPECT_FALSE(d->Active());
    EXPECT_FLOAT_EQ(d->bar->fillAmount, 0);
    EXPECT_TRUE(d->layoutElement->ignoreLayout);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(d->canvasGroup->alpha, 0);
}

// The count takes only effects that are active and contribute. With four active and the last not
// contributing, three remain and the trigger fires; with two it doesn't. However many there are
// above two, it fires once per frame, so three frames give 3 and not more.
TEST_F(IndicatorsTest, MoreThanTwoCountingEffectsFireTheAchievementEveryFrame) {
    Build();
    struct Case { int active; bool lastCounts; int perFrame; };
    for (Case c : {Case{2, true, 0}, Case{3, true, 1}, Case{4, false, 1}, Case{4, true, 1}, Case{0, true, 0}}) {
        // Activates the first c.active effects. Effect 3 is therefore active only in the cases
        // with 4, the only ones where lastCounts matters.
        for (int i = 0; i < 4; ++i) effects[i].active = i < c.active;
        effects[3].counts = c.lastCounts;
        overloads = 0;
        Step(3);
        EXPECT_EQ(overloads, 3 * c.perFrame) << c.active << " active";
    }
}

TEST_F(IndicatorsTest, PowerupPopupsShowTheValueAndMakeRoom) {
    Build();
    auto* speed = Make<game::StatPowerups>("Speed");
    speed->boostIcon = "Dash";
    auto* heal = Make<game::HealthPowerups>("Heal");
    heal->healthAmount = 25;
    OddPowerup odd;
    odd.boostIcon = "Star";
    struct Case { float multiplier; const char* text; };
    // The multiplier is what is added to 1: 0.5 shows as x1.5 and 0.25 as x1.25, with no trailing
    // zeros.
    for (Case c : {Case{1, "x2"}, Case{0.5f, "x1.5"}, Case{0.25f, "x1.25"}}) {
        speed->multiplier = c.multiplier;
        EXPECT_EQ(game::PowerupUIPopup::ValueText(speed), c.text);
    }
    EXPECT_EQ(game::PowerupUIPopup::ValueText(heal), "+25");
    auto& popups = hud.powerups->popups;
    // Each powerup takes the first free popup, so these three calls fill popups 0, 1 and 2.
    hud.powerups->NewPowerup({heal});
    EXPECT_TRUE(popups[0]->Active());
    EXPECT_EQ(popups[0]->valueText->text, "+25");
    hud.powerups->NewPowerup({speed});
    hud.powerups->NewPowerup({&odd});
    EXPECT_EQ(popups[2]->icon->sprite, "Star") << "shows its icon";
    EXPECT_EQ(popups[2]->valueText->text, "") << "and no value";
    // Every popup busy: all fade out and nothing new shows.
    hud.powerups->NewPowerup({heal});
    StepSeconds(0.6f);
    for (auto* p : popups) EXPECT_FALSE(p->Active());
    // A finished popup is free again.
    hud.powerups->NewPowerup({speed});
    // 1.8 seconds of popup time, and one frame more so that the end is surely passed.
    StepSeconds(0.3f + 1 + 0.5f + kFrame);
    EXPECT_FALSE(popups[0]->Active());
}

TEST_F(IndicatorsTest, ACollectedStatPowerupShowsItsEffectAHealthOneDoesNot) {
    auto* speed = Make<game::StatPowerups>("Speed");
    auto* heal = Make<game::HealthPowerups>("Heal");
    // Replaces the four fake effects and has to come before Build(), as the displays are made for
    // the effects in this list.
    content.effects = {speed, heal};
    content.powerupCollected = Make<game::PowerupGameEvent>("Collected");
    Build();
    content.powerupCollected->Raise({heal});
    // The health powerup has a display too, so this shows that its kind is turned away and not
    // that its display is missing.
    EXPECT_FALSE(DisplayOf(heal)->Active());
    content.powerupCollected->Raise({speed});
    EXPECT_TRUE(DisplayOf(speed)->Active());
}

TEST_F(IndicatorsTest, TheReviveTextTypesThenErases) {
    Build();
    engine::Typewriter* tw = hud.revive->textTypewriter;
    content.revived->Raise();
    EXPECT_TRUE(tw->isShowingText());
    // The duration is read from the widget, so the test still holds if the text is set to stay
    // longer.
    StepSeconds(hud.revive->textDuration + kFrame);
    EXPECT_TRUE(tw->isHidingText());
}

// The constructor builds the HUD, so a test here can no longer change the content's setup; it
// works through the variables alone.
class PipBarTest : public HudFixture {
protected:
    PipBarTest() {
        content.pipBar = true;
        content.maxHealth->statValues = {5};
        content.playerHealth->value = 5;
        BuildHud();
    }
    // Draws the bar as text, one character per pip from the first: "oo--" is two lit and two dark.
    std::string Look() const {
        std::string s;
        for (auto* p : hud.pips->healthObjects) s += p->active() ? 'o' : '-';
        return s;
    }
};

// Health h lights h - 1 pips, so 3 gives "oo--" and 1 leaves none. Full health doesn't shake; 4
// and 3 shake at intensity 1 and frequency 20, 2 and 1 at 1.5 and 10. The last case heals to 5 and
// shows that the shake stops.
TEST_F(PipBarTest, OnePipPerPointBeyondTheFirstAndAShakeAsHealthRunsLow) {
    ASSERT_EQ(hud.pips->healthObjects.size(), 4u);
    struct Case { int h; const char* look; float intensity; int frequency; };
    for (Case c : {Case{5, "oooo", 0, 0}, Case{4, "ooo-", 1, 20}, Case{3, "oo--", 1, 20}, Case{2, "o---", 1.5f, 10},
                   Case{1, "----", 1.5f, 10}, Case{5, "oooo", 0, 0}}) {
        content.playerHealth->SetValue(c.h);
        EXPECT_EQ(Look(), c.look) << c.h;
        EXPECT_FLOAT_EQ(hud.pips->ShakeIntensity(), c.intensity) << c.h;
        EXPECT_EQ(hud.pips->ShakeFrequency(), c.frequency) << c.h;
        StepSeconds(0.5f);
    }
    // The case before left all four pips lit. They stay so at 0, where h - 1 would make no sense.
    content.playerHealth->SetValue(0);
    EXPECT_EQ(Look(), "oooo") << "the game-over path takes over";
}

TEST_F(PipBarTest, BonusHealthLightsBonusPipsAndTintsTheBar) {
    content.playerHealth->SetValue(3);
    content.bonusHealth->SetValue(2);
    // A reference to the live vector, so the size checks further down see it grow.
    auto& bonus = hud.pips->bonusHealthObjects;
    ASSERT_EQ(bonus.size(), 3u);
    EXPECT_TRUE(bonus[0]->active());
    EXPECT_TRUE(bonus[1]->active());
    EXPECT_FALSE(bonus[2]->active());
    EXPECT_EQ(hud.pips->healthObjects[0]->healthImage->material, hud.pips->bonusMaterial);
    EXPECT_EQ(hud.pips->mainHeart->material, hud.pips->bonusMaterial);
    EXPECT_EQ(hud.pips->starterBar->material, hud.pips->bonusMaterial);
    content.bonusHealth->SetValue(5);
    EXPECT_EQ(bonus.size(), 5u) << "bonus pips grow";
    content.bonusHealth->SetValue(0);
    EXPECT_EQ(bonus.size(), 5u) << "and never shrink";
    EXPECT_EQ(hud.pips->healthObjects[0]->healthImage->material, hud.pips->normalMaterial);
    // The heart and the starter bar go back to no material, while the pips go back to
    // normalMaterial.
    EXPECT_EQ(hud.pips->mainHeart->material, nullptr);
    EXPECT_EQ(hud.pips->starterBar->material, nullptr);
}

TEST_F(PipBarTest, EachFadingPipDissolvesThroughItsOwnCopy) {
    // A static flag that outlives the fixture, so the last line sets it back for the tests that
    // follow.
    game::GameManager::Ingame = true;
    auto& pips = hud.pips->healthObjects;
    content.playerHealth->SetValue(4);  // pip 3 starts fading
    // Gives pip 3 a head start of 0.2 seconds, which the comparison of the two fade amounts relies
    // on.
    StepSeconds(0.2f);
    content.playerHealth->SetValue(3);  // pip 2 starts later
    auto m3 = pips[3]->healthImage->material, m2 = pips[2]->healthImage->material;
    ASSERT_TRUE(m3 && m2);
    EXPECT_NE(m3, m2);
    // If the pips faded through the shared material, one amount would drive them all and pip 2
    // would jump to where pip 3 is.
    EXPECT_NE(m3, hud.pips->fadeMaterial);
    EXPECT_GT(m3->GetFloat("_FadeAmount"), m2->GetFloat("_FadeAmount")) << "each at its own point of the dissolve";
    EXPECT_FLOAT_EQ(hud.pips->fadeMaterial->GetFloat("_FadeAmount"), -0.1f) << "the shared look is untouched";
    // Pip 2 started last, so its own fade time, plus a frame, is the one to wait for.
    StepSeconds(pips[2]->fadeTime + kFrame);
    EXPECT_FLOAT_EQ(pips[2]->canvasGroup->alpha, 0);
    EXPECT_EQ(pips[2]->healthImage->material, hud.pips->normalMaterial) << "back to the normal look, hidden";
    game::GameManager::Ingame = false;
}

}  // namespace
}  // namespace hud_test
