/*
 * Builds the row of health pips and keeps it in step with the player's health and bonus health.
 * Start creates the pips and notes the bar's rest position; HealthChange then reads both
 * variables, sets the low-health shake, switches pips on or off and finally changes the tint. The
 * bonus flag remembers which tint is applied, so the heart and starter bar change only when bonus
 * health appears or runs out. Pips are hidden rather than destroyed when health drops.
 */
#include "game/UI/NewHealthUIManager.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/UI/NewHealthUI.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

// Null tells the callers to stop their loops, which matters most for the one in HealthChange that
// runs until the list is long enough.
NewHealthUI* NewHealthUIManager::Make(const engine::Template& tmpl, bool isBonus) {
    if (!tmpl || !healthParent) return nullptr;
    engine::GameObject* go = engine::World::Get().Instantiate(tmpl, healthParent);
    auto* pip = go->GetComponent<NewHealthUI>();
    if (!pip) return nullptr;
    pip->normalMaterial = normalMaterial;
    pip->bonusMaterial = bonusMaterial;
    pip->fadeMaterial = fadeMaterial;
    pip->bonusFadeMaterial = bonusFadeMaterial;
    pip->Init(isBonus ? NewHealthUI::HealthTypes::Bonus : NewHealthUI::HealthTypes::Normal);
    (isBonus ? bonusHealthObjects : healthObjects).push_back(pip);
    return pip;
}

void NewHealthUIManager::Start() {
    // Clears pips already listed, so running Start again doesn't double the row.
    for (auto* list : {&healthObjects, &bonusHealthObjects}) {
        for (NewHealthUI* pip : *list)
            if (pip) engine::World::Get().Destroy(pip->gameObject());
        list->clear();
    }
    // Must be read before a shake moves the root, as HealthChange returns the bar to this
    // position.
    if (healthRoot) rest = healthRoot->localPosition;
    const float max = maxHealth ? maxHealth->GetStatValue(0) : 0.0f;
    // One pip per point beyond the first, which the main heart shows.
    for (int i = 1; max > static_cast<float>(i); ++i)
        if (!Make(healthTemplate, false)) break;
    for (int i = 0; i < bonusHealthInit; ++i)
        if (!Make(bonusHealthTemplate, true)) break;
    lastHealth = static_cast<int>(max);
    for (const auto& m : {fadeMaterial, bonusFadeMaterial})
        if (m) m->SetFloat("_FadeAmount", -0.1f);
}

void NewHealthUIManager::HealthChange() {
    const int h = playerHealth ? playerHealth->value : 0;
    const int b = bonusHealth ? bonusHealth->value : 0;
    // Leaving here keeps the pips, tint, shake and lastHealth as they were. A missing health
    // variable counts as 0 and ends here too.
    if (h <= 0) return;  // the game-over path takes over

    if (h > shakeStartHealth) {
        shakeTween.Kill();
        if (healthRoot) healthRoot->localPosition = rest;
    } else {
        // Returning to rest before each new shake keeps the bar from drifting, since the old shake
        // may have stopped off-centre.
        shakeTween.Kill();
        if (healthRoot) healthRoot->localPosition = rest;
        // With the default limits, health 4 and 3 use the starting shake, 2 and 1 the worse one.
        const bool worse = h <= shakeWorseHealth;
        shakeIntensity = worse ? shakeWorseIntensity : shakeStartIntensity;
        shakeFrequency = worse ? shakeWorseFrequency : shakeStartFrequency;
        if (healthRoot)
            shakeTween = engine::Tweens::ShakePosition(healthRoot, 1, {shakeIntensity, shakeIntensity, shakeIntensity}, shakeFrequency)
                             .SetLoops(-1)
                             .SetLink(this);
    }

    for (size_t i = 0; i < healthObjects.size(); ++i) {
        NewHealthUI* pip = healthObjects[i];
        // The main heart stands for the first point, so health 3 lights pips 0 and 1, and health 1
        // lights none.
        const bool on = static_cast<int>(i) <= h - 2;
        // SetState returns early for a pip that is already on, so the bonus tint is applied here
        // as well.
        if (on && bonus && pip->healthImage) pip->healthImage->material = bonusMaterial;
        // Passing on as noFade means a pip being lost dissolves.
        pip->SetState(!on, bonus, on);
    }
    // New bonus pips start hidden and are switched on by the loop below. The list grows but isn't
    // shortened here.
    while (static_cast<int>(bonusHealthObjects.size()) < b)
        if (!Make(bonusHealthTemplate, true)) break;
    for (size_t i = 0; i < bonusHealthObjects.size(); ++i) {
        const bool on = static_cast<int>(i) < b;
        bonusHealthObjects[i]->SetState(!on, bonus, on);
    }

    // Runs after the pips are switched, so pips just turned on with the old tint are corrected
    // too.
    if (b > 0 && !bonus) {
        bonus = true;
        for (NewHealthUI* pip : healthObjects)
            if (pip->active() && pip->healthImage) pip->healthImage->material = bonusMaterial;
        if (mainHeart) mainHeart->material = bonusMaterial;
        if (starterBar) starterBar->material = bonusMaterial;
    } else if (b <= 0 && bonus) {
        bonus = false;
        for (NewHealthUI* pip : healthObjects)
            if (pip->healthImage) pip->healthImage->material = normalMaterial;
        if (mainHeart) mainHeart->material = nullptr;
        if (starterBar) starterBar->material = nullptr;
    }
    lastHealth = h;
}

}  // namespace game
