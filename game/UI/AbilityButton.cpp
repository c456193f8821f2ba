/*
 * Fires an ability and runs its cooldown down to the moment the button is ready again.
 * ClickAbility sets the cooldown, and Update and the refunds both reduce it through Decrease,
 * which calls Expire once it reaches zero. Expire plays the ready effects and starts the scale
 * animation, whose last step makes the button interactable. Start has to run first, since clicks
 * are refused until setup is true.
 */
#include "game/UI/AbilityButton.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Input/InputPressed.h"
#include "game/Skills/SkillSO.h"
#include "game/Unlockables/AbilitySO.h"

namespace game {

void AbilityButton::Awake() {
    // Only x is kept, so the animation returns the button to a uniform scale.
    startScale = transform()->localScale.x;
    if (!button) button = GetComponent<engine::Button>();
}

void AbilityButton::Start() {
    std::string icon = ability ? ability->GetCroppedIcon() : std::string();
    if (buttonImage) {
        buttonImage->SetEnabled(true);
        buttonImage->sprite = icon;
    }
    if (cooldownImage) {
        cooldownImage->SetEnabled(false);
        cooldownImage->sprite = icon;
        cooldownImage->fillAmount = 1;
    }
    // Any value that is not above zero means ready; -1 is simply the idle start value.
    cooldown = -1;
    setup = true;
    if (frameImage) frameImage->material = frameMaterial;
    if (inputPressed) inputSub = inputPressed->OnInput([this] { return ClickAbility(); });
    if (button) clickSub = button->onClick.Subscribe([this] { ClickAbilityVoid(); });
    if (ability) ability->isActive = false;
}

bool AbilityButton::ClickAbility() {
    // False tells the caller that the press did nothing: still cooling down, not set up, no
    // ability, or the ability is already active.
    if (cooldown > 0 || !setup || !ability || ability->IsActive()) return false;
    // Only an ability that fired starts the cooldown.
    if (!ability->UseAbility()) return false;
    cooldown = ability->CurrentCooldown();
    if (button) button->interactable = false;
    if (cooldownImage) {
        cooldownImage->SetEnabled(true);
        cooldownImage->fillAmount = 1;
    }
    // A frame restore still pending from the last expiry would otherwise put the ready material
    // back during the new cooldown.
    materialTween.Kill();
    if (frameImage) frameImage->material = nullptr;
    if (clickVfx) clickVfx->Play();
    return true;
}

void AbilityButton::Update() {
    if (cooldown > 0) Decrease(engine::Time::deltaTime);
}

void AbilityButton::Decrease(float amount) {
    cooldown -= amount;
    const float full = ability ? ability->CurrentCooldown() : 0.0f;
    // With a full cooldown of 10 and 4 left, a refund of 3 leaves 1 and a fill of 0.1. A full
    // value of zero gives an empty fill instead of a division by zero.
    if (cooldownImage) cooldownImage->fillAmount = full > 0 ? cooldown / full : 0.0f;
    if (cooldown <= 0) Expire();
}

void AbilityButton::Expire() {
    if (cooldownImage) cooldownImage->SetEnabled(false);
    if (cooldownVfx) cooldownVfx->Play();
    if (refreshedSound) refreshedSound->PlayOneShot();
    materialTween.Kill();
    engine::Handle<AbilityButton> self(this);
    // The frame material returns 0.1 s later. The handle is checked because the button may be gone
    // by then.
    materialTween = engine::Tweens::DelayedCall(0.1f, [self] {
                        if (self && self->frameImage) self->frameImage->material = self->frameMaterial;
                    }).SetLink(this);
    ScaleButton();
}

void AbilityButton::ManualExpireCooldown() {
    // Without this, a ready button would replay its effects and sound.
    if (cooldown <= 0) return;
    cooldown = 0;
    if (cooldownImage) cooldownImage->fillAmount = 0;
    Expire();
}

void AbilityButton::Refund(SkillSO* skill, float amount) {
    if (OnCooldown() && skill && skill->IsUnlocked()) Decrease(amount);
    ScaleButton();
}

void AbilityButton::OnEnemyKilled(Enemy*) { Refund(abilityAbsorberSkill1, abilityAbsorber1CooldownReduction); }
void AbilityButton::KilledWithAbility() { Refund(abilityAbsorberSkill2, abilityAbsorber2CooldownReduction); }
void AbilityButton::OnNewFloor() { Refund(abilityAbsorberSkill3, abilityAbsorber3CooldownReduction); }

void AbilityButton::ScaleButton() {
    // The running animation is finished before its handle is replaced, so two sequences do not
    // drive the same scale.
    scaleTween.Complete();
    engine::Transform* t = transform();
    engine::Handle<AbilityButton> self(this);
    scaleTween = engine::Tweens::NewSequence();
    scaleTween.Append(engine::Tweens::Scale(t, cooldownAniScale, cooldownAniInLength));
    scaleTween.Append(engine::Tweens::Scale(t, startScale, cooldownAniOutLength));
    scaleTween.AppendCallback([self] {
        if (self && self->button) self->button->interactable = true;
    });
    scaleTween.SetLink(this);
}

}  // namespace game
