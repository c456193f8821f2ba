/*
 * Supplies a HUD with hand-made variables, channels, stats and sounds, so that a test can drive it
 * without the rest of the game. The constructor fills `content`, which a derived fixture or a test
 * may still change until BuildHud() passes it to the template and runs one frame. From then on
 * `hud` holds the widgets, and a test acts on them through the variables and channels that
 * `content` points to.
 */
#pragma once
// The run HUD built alone over its own variables and channels, which tests
// set and raise.
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/EnemyGameEvent.h"
#include "game/Events/GameEvent.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Templates/HudTemplate.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

namespace hud_test {

class HudFixture : public testing_support::TestWorld {
protected:
    // The shared registry creates the assets; the fixture keeps plain pointers to them and frees
    // none.
    engine::AssetRegistry& assets = engine::AssetRegistry::Get();
    game::HudTemplate::Content content;
    game::HudTemplate::Hud hud;
    game::FloorLoopSettings loop;

    template <class T>
    T* Make(const std::string& name) {
        return assets.Create<T>(name);
    }
    game::GameEvent* Channel(const std::string& name) { return Make<game::GameEvent>(name); }
    // The value is set directly, before the channel is attached, so making a variable announces
    // nothing. Without `changed` the variable has no channel at all.
    game::IntVariable* Int(const std::string& name, int value, game::GameEvent* changed = nullptr) {
        auto* v = Make<game::IntVariable>(name);
        v->value = value;
        v->OnValueChanged = changed;
        return v;
    }
    // The cooldown is in seconds and the same at each level, since its stat has a single value.
    // The phase stat has three values, beside three equal icon pairs.
    game::AbilitySO* Ability(const std::string& name, float cooldown) {
        auto* a = Make<game::AbilitySO>(name);
        a->phaseStat = Make<game::StatSO>(name + " Phase");
        a->phaseStat->statValues = {0, 1, 2};
        a->cooldownStat = Make<game::StatSO>(name + " Cooldown");
        a->cooldownStat->statValues = {cooldown};
        a->abilityIcons = {{"Dash", "Dash"}, {"Dash", "Dash"}, {"Dash", "Dash"}};
        a->onAbilityUsed = Channel(name + " Used");
        return a;
    }
    // The path is registered with the audio engine before an asset refers to it.
    game::AudioEventSO* Sound(const std::string& name, const std::string& path) {
        engine::AudioEngine::RegisterEvent(path);
        auto* s = Make<game::AudioEventSO>(name);
        s->eventReference = path;
        return s;
    }

    // The channels come first because Int() takes the channel's pointer: made the other way round,
    // the variables would get null and their changes would go unannounced.
    HudFixture() {
        content.healthChanged = Channel("HealthChanged");
        content.bonusHealthChanged = Channel("BonusChanged");
        content.coinsChanged = Channel("CoinsChanged");
        content.levelStart = Channel("LevelStart");
        content.levelEnd = Channel("LevelEnd");
        content.exitOpened = Channel("ExitOpened");
        content.voidOpened = Channel("VoidOpened");
        content.killedWithAbility = Channel("KilledWithAbility");
        content.enemyKilled = Make<game::EnemyGameEvent>("EnemyKilled");
        content.playerHealth = Int("Health", 9, content.healthChanged);
        content.bonusHealth = Int("Bonus", 0, content.bonusHealthChanged);
        content.maxHealth = Make<game::StatSO>("MaxHealth");
        // At 3 health per heart, 9 gives the three full hearts that the tests count on.
        content.maxHealth->statValues = {9};
        content.coins = Int("Coins", 0, content.coinsChanged);
        content.floorNumber = Int("Floor", 1);
        content.deathCount = Int("Deaths", 0);
        content.hasPlayerTakenDamage = Make<game::BoolVariable>("Hurt");
        // Points at a member of this fixture, which therefore has to outlive the HUD's use of it.
        content.loop = &loop;
        content.tickingSound = Sound("Ticking", "event:/SFX/Hud/Ticking");
        content.coinPickupSound = Sound("CoinPickup", "event:/SFX/Hud/CoinPickup");
        content.abilityRefreshedSound = Sound("Refreshed", "event:/SFX/Hud/Refreshed");
        for (int i = 0; i < 3; ++i) {
            // The cooldowns are 4, 5 and 6 seconds for abilities 0, 1 and 2, so a test that times
            // one must use the figure for its index.
            content.abilities[static_cast<size_t>(i)] = {Ability("Ability " + std::to_string(i), 4.0f + static_cast<float>(i)),
                                                         Make<game::BoolVariable>("Input " + std::to_string(i)), "Ability" + std::to_string(i)};
        }
        content.disableAbilityButtons = Make<game::BoolVariable>("DisableButtons");
    }

    // Builds the HUD and runs its first frame.
    void BuildHud() {
        hud = game::HudTemplate::Build(content);
        Step();
    }
};

}  // namespace hud_test
