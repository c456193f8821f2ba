#pragma once
// One ability's HUD button: fires the ability (click or its buffered key),
// then shows the cooldown as a draining fill over the icon. Kills, kills made
// with an ability and new floors refund cooldown with the absorber skills.
#include <memory>

#include "engine/core/Event.h"
#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
class ParticleSystem;
}  // namespace engine

namespace game {

class AbilitySO;
class AudioEventSO;
class Enemy;
class InputPressed;
class SkillSO;

class AbilityButton : public engine::Behaviour {
public:
    static constexpr float abilityAbsorber1CooldownReduction = 3;
    static constexpr float abilityAbsorber2CooldownReduction = 3;
    static constexpr float abilityAbsorber3CooldownReduction = 12.5f;

    AbilitySO* ability = nullptr;
    engine::ParticleSystem* cooldownVfx = nullptr;
    engine::ParticleSystem* clickVfx = nullptr;
    engine::Image* buttonImage = nullptr;
    engine::Image* cooldownImage = nullptr;
    InputPressed* inputPressed = nullptr;
    AudioEventSO* refreshedSound = nullptr;
    engine::Image* frameImage = nullptr;
    std::shared_ptr<engine::Material> frameMaterial;
    engine::Button* button = nullptr;
    float cooldownAniScale = 0.9f;
    float cooldownAniInLength = 0.1f;
    float cooldownAniOutLength = 0.25f;
    SkillSO* abilityAbsorberSkill1 = nullptr;
    SkillSO* abilityAbsorberSkill2 = nullptr;
    SkillSO* abilityAbsorberSkill3 = nullptr;

    float cooldown = -1;
    bool OnCooldown() const { return cooldown > 0; }
    bool IsSetup() const { return setup; }

    bool ClickAbility();
    void ClickAbilityVoid() { ClickAbility(); }
    void ManualExpireCooldown();
    void OnEnemyKilled(Enemy* enemy);
    void KilledWithAbility();
    void OnNewFloor();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Decrease(float amount);
    void Expire();
    void Refund(SkillSO* skill, float amount);
    void ScaleButton();

    float startScale = 1;
    bool setup = false;
    engine::Sequence scaleTween;
    engine::Tween materialTween;
    engine::Subscription inputSub;
    engine::Subscription clickSub;
};

}  // namespace game
