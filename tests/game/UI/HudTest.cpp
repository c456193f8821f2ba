/*
 * Drives the main HUD widgets the way the game does, by changing a variable, raising a channel or
 * holding an input flag, and reads the result from the widgets. Changes to health and coins show
 * as soon as SetValue() returns, so those checks need no frame. Input flags, tweens and cooldowns
 * move on only when frames run, hence the steps before their checks.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Enemy/Enemy.h"
#include "game/UI/AbilityButton.h"
#include "game/UI/CoinDisplay.h"
#include "game/UI/HealthUI.h"
#include "game/UI/HealthUIManager.h"
#include "game/UI/ObjectiveUI.h"
#include "game/UI/Timer.h"
#include "HudFixture.h"

namespace hud_test {
namespace {

using game::HealthUI;

TEST_F(HudFixture, HealthChannelsRedrawTheHearts) {
    BuildHud();
    ASSERT_EQ(hud.hearts->healthObjects.size(), 3u) << "9 health, 3 per heart";
    // 4 health is one full heart of 3 and 1 point in the second, drawn as a half; nothing is left
    // for the third.
    content.playerHealth->SetValue(4);
    EXPECT_TRUE(hud.hearts->healthObjects[0]->active());
    EXPECT_EQ(hud.hearts->healthObjects[1]->healthImage->sprite, "HeartHalf");
    EXPECT_FALSE(hud.hearts->healthObjects[2]->active());
    // Bonus hearts also hold 3 each, so 4 points light two of the three.
    content.bonusHealth->SetValue(4);
    ASSERT_EQ(hud.hearts->bonusHealthObjects.size(), 3u);
    EXPECT_TRUE(hud.hearts->bonusHealthObjects[1]->active());
    EXPECT_FALSE(hud.hearts->bonusHealthObjects[2]->active());
}

TEST_F(HudFixture, TheCoinCounterFollowsTheTotalWithAChangeText) {
    // Set before the build, so the counter starts from 7 and the later jump to 32 reads as +25.
    content.coins->value = 7;
    BuildHud();
    EXPECT_EQ(hud.coins->text->text, "7");
    Step();
    content.coins->SetValue(32);
    EXPECT_EQ(hud.coins->text->text, "32");
    Step();
    EXPECT_EQ(hud.coins->updateText->text, "+25");
}

TEST_F(HudFixture, FloorChannelsRunTheCountdownBannerAndRefunds) {
    BuildHud();
    EXPECT_EQ(hud.timer->timerText->text, "03:00");
    content.levelEnd->Raise();
    EXPECT_TRUE(hud.timer->Paused());
    content.levelStart->Raise();
    EXPECT_FALSE(hud.timer->Paused());
    // Every floor start pulses the ability buttons (the third absorber's refund).
    game::AbilityButton* dash = hud.abilities[0];
    // The pulse is a tween, so it needs frames before the scale moves away from 1.
    Step(2);
    EXPECT_LT(dash->transform()->localScale.x, 1.0f);
}

// Ability 0 has a cooldown of 4 seconds: after 2 the overlay is half drained, and 2.1 more take it
// past the end. The tolerance of 0.02 allows for the frame boundaries.
TEST_F(HudFixture, AnAbilityKeyFiresOnceAndTheCooldownDrains) {
    BuildHud();
    int used = 0;
    // The channel is static, so `used` counts the uses of all abilities, not only this one.
    auto sub = game::AbilitySO::OnUseAbilityStatic.Subscribe([&](game::AbilitySO*) { ++used; });
    game::AbilityButton* dash = hud.abilities[0];
    content.abilities[0].input->value = true;
    Step();
    // Lowered after one frame so that the flag stands for a single press and can't fire again
    // later.
    content.abilities[0].input->value = false;
    EXPECT_EQ(used, 1);
    EXPECT_TRUE(dash->OnCooldown());
    StepSeconds(2);
    EXPECT_NEAR(dash->cooldownImage->fillAmount, 0.5f, 0.02f);
    content.abilities[0].input->value = true;
    Step();
    content.abilities[0].input->value = false;
    EXPECT_EQ(used, 1) << "refused while cooling down";
    StepSeconds(2.1f);
    EXPECT_FALSE(dash->OnCooldown());
    // The mouse works the button as well.
    dash->button->onClick.Invoke();
    // No frame has run since the click: it uses the ability directly, not through the input flag.
    EXPECT_EQ(used, 2);
}

TEST_F(HudFixture, DisabledAbilityButtonsIgnoreTheKeys) {
    BuildHud();
    int used = 0;
    auto sub = game::AbilitySO::OnUseAbilityStatic.Subscribe([&](game::AbilitySO*) { ++used; });
    content.disableAbilityButtons->value = true;
    // The flag stays up while the buttons are disabled. Three frames pass without a use, and the
    // first frame after they are enabled uses it once.
    content.abilities[1].input->value = true;
    Step(3);
    EXPECT_EQ(used, 0);
    content.disableAbilityButtons->value = false;
    Step();
    EXPECT_EQ(used, 1) << "the buffered press fires once allowed";
}

TEST_F(HudFixture, TheBannerShowsTheOpenExit) {
    BuildHud();
    content.exitOpened->Raise();
    StepSeconds(0.5f);
    EXPECT_EQ(hud.banner->text->text, "The exit is open");
}

}  // namespace
}  // namespace hud_test
