/*
 * Fills the creature page and runs a looping animation preview on it. Display writes the texts,
 * markers and progress at once and starts the Preview routine, which drives the animator while the
 * popup is displayed. LateUpdate carries the preview's current sprite over to the interface image.
 * The unlock flag decides whether the page shows the creature or a silhouette with hidden texts.
 */
#include "game/UI/EnemyPopup.h"

#include <algorithm>

#include "engine/render/AnimatorControllerAsset.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/scene/GameObject.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Misc/NumberUtility.h"
#include "game/UI/Popup.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
// A key missing from the table and an entry with an empty string both give empty text, so callers
// need no check.
std::string Text(const std::map<int, engine::LocalizedString>& table, int key) {
    auto it = table.find(key);
    return it == table.end() || it->second.IsEmpty() ? std::string() : it->second.Get();
}
}  // namespace

void EnemyPopup::Display(EnemyAttributesScriptableObject* e) {
    enemyAttributes = e;
    if (!e) return;
    // Has to come before the preview starts, since the routine's loop runs only while the popup is
    // displaying.
    if (popup) popup->Display();
    if (enemyIcon) enemyIcon->sprite = e->enemyIcon.name;
    // The creature's own still until its animation gives the preview a frame.
    if (enemySpriteRenderer) enemySpriteRenderer->sprite = engine::Sprite{};
    // Ends the previous creature's preview, so that two routines never drive the same animator.
    StopRoutine("Preview");
    StartRoutine(Preview(e), "Preview");
    if (e->unlocked) {
        bool met = e->unlocked->value;
        if (enemyIcon) enemyIcon->color = met ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
        if (progressRoot) progressRoot->SetActive(met);
        // Speed 0 holds an unmet creature's animation still; a met one sets it back to 1, since
        // the animator is shared between creatures.
        if (iconAnimator) iconAnimator->speed = met ? 1.0f : 0.0f;
        // Unmet: a still silhouette, the first clip's first frame.
        if (!met && enemySpriteRenderer && e->enemyAnimationController) {
            const auto& controller = e->enemyAnimationController->Controller();
            if (controller && !controller->states.empty() && controller->states.front().motion) {
                bool flip = false;
                // Asks for the frames of the downward direction. The flip result is required by
                // the call but not used here.
                const auto& frames = controller->states.front().motion->FramesFor({0, -1}, flip);
                if (!frames.empty()) enemySpriteRenderer->sprite = frames.front();
            }
        }
        if (enemyName) enemyName->text = met ? e->EnemyName() : "???";
        if (enemyDescription) enemyDescription->text = met ? e->EnemyDescription() : "???";
    }
    // An invulnerable creature has no meaningful health or attack type, so both show a dash.
    if (healthText) healthText->text = e->invulnerable ? "-" : NumberUtility::FormatNumber(e->maxHealth);
    if (attackTypeText) attackTypeText->text = e->invulnerable ? "-" : Text(attackTypeStrings, e->attackType);
    if (speedText) speedText->text = Text(enemySpeedStrings, static_cast<int>(e->enemySpeed));
    using CV = LevelManager::CaveVariants;
    // A creature of one cave lights that cave's marker; one with the All variant lights every
    // marker except None.
    for (auto& [cave, marker] : itemLocations) {
        if (!marker) continue;
        // A creature of no cave shows the None marker alone (every marker is walked).
        if (e->caveVariant == CV::None) marker->SetActive(cave == CV::None);
        else marker->SetActive(cave != CV::None && (cave == e->caveVariant || e->caveVariant == CV::All));
    }
    // Comes after the unlock step, which may have just switched the progress display on for a met
    // creature.
    if (e->invulnerable && progressRoot) progressRoot->SetActive(false);
    if (e->killCount) {
        int kills = e->killCount->value;
        int target = e->targetKillCount;
        // With 3 kills of 10 the slider stands at 0.3 and the text reads 3/10. At 10 or more the
        // bar is full and the completed text replaces the numbers; a target of 0 with no kills
        // also counts as complete.
        if (kills < target) {
            if (progressSlider) progressSlider->SetValueWithoutNotify(target > 0 ? static_cast<float>(kills) / static_cast<float>(target) : 1);
            if (progressText) progressText->text = engine::Localization::Format("{0}/{1}", {std::to_string(kills), std::to_string(target)});
        } else {
            if (progressSlider) progressSlider->SetValueWithoutNotify(1);
            if (progressText) progressText->text = completedString.IsEmpty() ? std::string() : completedString.Get();
        }
    } else if (progressRoot) {
        // Nothing to count toward: no progress shown.
        progressRoot->SetActive(false);
    }
}

void EnemyPopup::LateUpdate() {
    // While the renderer has no sprite, the still set in Display stays on the icon.
    if (enemyIcon && enemySpriteRenderer && enemySpriteRenderer->sprite.IsSet()) enemyIcon->sprite = enemySpriteRenderer->sprite.name;
}

// Alternates walking, or jumping for creatures that move that way, with an optional attack until
// the popup closes. It ends at once without an animator or an animation controller.
engine::Routine EnemyPopup::Preview(EnemyAttributesScriptableObject* e) {
    engine::Handle<engine::Animator> animator = iconAnimator;
    if (!animator || !e->enemyAnimationController) co_return;
    animator->SetController(e->enemyAnimationController->Controller());
    animator->CrossFadeInFixedTime("Idle", 0);
    // Clears an attack flag that a preview stopped in mid-attack may have left on the shared
    // animator.
    animator->SetBool(IsAttacking, false);
    animator->fireEvents = false;
    // A lambda, so that the popup's state is read anew at each check; it can change during any
    // wait.
    auto displayed = [this] { return popup && popup->IsDisplaying(); };
    while (displayed() && animator) {
        if (e->movementType == EnemyAttributesScriptableObject::MovementTypes::Jump) {
            animator->SetBool(IsJumping, true);
        } else {
            animator->CrossFadeInFixedTime("Walk", 0);
            animator->SetFloat(MoveMagnitude, 1);
        }
        // The wait covers whole cycles of the current state: a length of 0.5 seconds and 4 cycles
        // give 2 seconds.
        float walk = animator->GetCurrentAnimatorStateInfo().length * static_cast<float>(walkAnimCycles);
        // Never a wait of nothing: the loop would not leave the frame.
        if (walk > 0) co_await engine::WaitSeconds{walk};
        else co_await engine::NextFrame{};
        // The popup may have closed or the animator gone during the wait, so both are tested
        // before the attack starts.
        if (!displayed() || !animator) break;
        // Only melee creatures with the attack animation enabled show an attack; others go
        // straight back to moving.
        if (e->playAttackAnimation && e->attackType == EnemyAttributesScriptableObject::Melee) {
            animator->SetBool(IsAttacking, true);
            if (e->attackDuration > 0) co_await engine::WaitSeconds{e->attackDuration};
            else co_await engine::NextFrame{};
            // Lowers the flag even if the popup closed during the attack, but only if the animator
            // still exists.
            if (animator) animator->SetBool(IsAttacking, false);
        }
    }
}

}  // namespace game
