/*
 * Takes one ability button of a built HUD through use, refusal, refund and expiry. The constructor
 * puts the skills database and absorber skills in place and then builds the HUD. Each test sets
 * the cooldown or the ability's state by hand and steps the world so the button can react. Refunds
 * are judged by whether the cooldown is over and by how many refresh sounds the audio recorder
 * gained.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioManager.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/UI/AbilityButton.h"
#include "HudFixture.h"

namespace hud_test {
namespace {

using game::AbilityButton;

class AbilityButtonTest : public HudFixture {
protected:
    game::SkillsDatabase* db = Make<game::SkillsDatabase>("Skills");
    AbilityButton* button = nullptr;
    game::AbilitySO* ability = nullptr;

    AbilityButtonTest() {
        game::AudioManager::CreateDefault(engine::GameObject::Create("Audio"));
        db->MakeInstance();
        // Ids count from one and slots from zero: i = 0 puts "abilityAbsorber1" in slot 0, which
        // is the skill that Unlock(1) turns on.
        for (int i = 0; i < 3; ++i) {
            auto* skill = Make<game::SkillSO>("Absorber " + std::to_string(i + 1));
            skill->skillId = "abilityAbsorber" + std::to_string(i + 1);
            content.abilityAbsorberSkills[static_cast<size_t>(i)] = skill;
        }
        BuildHud();
        button = hud.abilities[2];  // 6 s cooldown
        ability = content.abilities[2].ability;
    }
    // Replaces the whole map, so the given absorber is the only one unlocked afterwards.
    void Unlock(int absorber) { db->skillStates = {{"abilityAbsorber" + std::to_string(absorber), true}}; }
    // The count runs over the whole test, so callers compare two readings.
    size_t Refreshes() const { return engine::AudioEngine::Recorder().Count("oneShot", "event:/SFX/Hud/Refreshed"); }
};

TEST_F(AbilityButtonTest, RefundsNeedTheirSkillAndCanExpireTheCooldown) {
    using Handler = std::function<void(AbilityButton*)>;
    Handler kill = [](AbilityButton* b) { b->OnEnemyKilled(nullptr); };
    Handler abilityKill = [](AbilityButton* b) { b->KilledWithAbility(); };
    Handler floor = [](AbilityButton* b) { b->OnNewFloor(); };
    struct Case { const char* name; int unlocked; Handler handler; float left; bool expires; };
    // The times bracket the refund: with absorber 2, a kill by ability clears 3 s but not 4 s. The
    // new floor clears 10 s, more than the full 6 s cooldown.
    for (const Case& c : {Case{"kill, absorber 1, 2 s left", 1, kill, 2, true},
                          Case{"kill, locked", 0, kill, 2, false},
                          Case{"kill with ability, 4 s left", 2, abilityKill, 4, false},
                          Case{"kill with ability, 3 s left", 2, abilityKill, 3, true},
                          Case{"new floor, 10 s left", 3, floor, 10, true},
                          Case{"new floor, other absorber", 1, floor, 5, false}}) {
        // A row with 0 skips Unlock, so without this it would inherit the absorber of the row
        // before.
        db->skillStates.clear();
        if (c.unlocked) Unlock(c.unlocked);
        StepSeconds(1);
        ASSERT_TRUE(button->ClickAbility()) << c.name;
        // Overwrites the cooldown the click has just started, so the handler meets exactly the
        // time named in the row.
        button->cooldown = c.left;
        size_t before = Refreshes();
        c.handler(button);
        EXPECT_EQ(!button->OnCooldown(), c.expires) << c.name;
        EXPECT_EQ(Refreshes() - before, c.expires ? 1u : 0u) << c.name;
        Step(2);
        EXPECT_LT(button->transform()->localScale.x, 1.0f) << c.name << ": every refund pulses";
        // Ends what is left of the cooldown and lets the pulse play out, because the next row
        // asserts that its click is accepted.
        button->ManualExpireCooldown();
        StepSeconds(0.5f);
    }
}

TEST_F(AbilityButtonTest, FiringIsRefusedWhileActiveCoolingOrBeyondItsLevels) {
    ability->isActive = true;
    EXPECT_FALSE(button->ClickAbility());
    ability->isActive = false;
    ability->phaseStat->statValues = {5};  // a phase past the stat's values
    EXPECT_FALSE(button->ClickAbility());
    EXPECT_FALSE(button->OnCooldown()) << "a refused use starts no cooldown";
    // Three values bring the phase back into range. The first click is then accepted, and the
    // second meets the cooldown it started.
    ability->phaseStat->statValues = {0, 1, 2};
    EXPECT_TRUE(button->ClickAbility());
    EXPECT_FALSE(button->ClickAbility());
    EXPECT_FALSE(button->button->interactable);
}

TEST_F(AbilityButtonTest, ABufferedPressKeepsTryingUntilTheCooldownEnds) {
    ASSERT_TRUE(button->ClickAbility());
    button->cooldown = 0.1f;
    int used = 0;
    // Subscribed after the first click, so only a use from the buffered press is counted.
    auto sub = game::AbilitySO::OnUseAbilityStatic.Subscribe([&](game::AbilitySO*) { ++used; });
    content.abilities[2].input->value = true;
    Step();
    // The input is released while the cooldown still runs, so the later use comes from the
    // remembered press and not from a held one.
    content.abilities[2].input->value = false;
    EXPECT_EQ(used, 0);
    StepSeconds(0.15f);  // within the 0.2 s buffer
    EXPECT_EQ(used, 1);
}

TEST_F(AbilityButtonTest, TheFrameMaterialReturnsATenthOfASecondAfterTheCooldown) {
    ASSERT_TRUE(button->ClickAbility());
    EXPECT_EQ(button->frameImage->material, nullptr);
    EXPECT_TRUE(button->cooldownImage->enabled());
    // Short enough for a single step to finish the cooldown.
    button->cooldown = 1.0f / 64;
    Step();
    EXPECT_FALSE(button->OnCooldown());
    EXPECT_FALSE(button->cooldownImage->enabled());
    // The cooldown image goes at once, while the frame still waits for its material.
    EXPECT_EQ(button->frameImage->material, nullptr);
    StepSeconds(0.1f);
    EXPECT_EQ(button->frameImage->material, button->frameMaterial);
    StepSeconds(0.4f);
    EXPECT_TRUE(button->button->interactable) << "the pulse's end makes it usable";
}

}  // namespace
}  // namespace hud_test
