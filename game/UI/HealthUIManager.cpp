/*
 * Spreads health points over a row of hearts, filling them from the first. Start builds the row,
 * and HealthChange reads both variables and passes each heart its own fraction.
 */
#include "game/UI/HealthUIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/UI/HealthUI.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

// Returns null when no heart could be made, which the creation loops need in order to stop.
HealthUI* HealthUIManager::Make(const engine::Template& tmpl, bool bonus) {
    if (!tmpl || !healthParent) return nullptr;
    engine::GameObject* go = engine::World::Get().Instantiate(tmpl, healthParent);
    auto* heart = go->GetComponent<HealthUI>();
    if (!heart) return nullptr;
    heart->Init(bonus ? HealthUI::HealthTypes::Bonus : HealthUI::HealthTypes::Normal);
    (bonus ? bonusHealthObjects : healthObjects).push_back(heart);
    return heart;
}

void HealthUIManager::Start() {
    if (healthParent) {
        // A copy, so that destroying children cannot disturb the list being walked.
        std::vector<engine::Transform*> old = healthParent->children();
        for (auto* child : old) engine::Destroy(child->gameObject());
    }
    healthObjects.clear();
    bonusHealthObjects.clear();
    // A maximum of 10 at 3 points per heart makes 4 hearts.
    float max = maxHealth ? maxHealth->GetStatValue() : 0.0f;
    // ceil(max / per heart) hearts; a bar that cannot make one makes none.
    while (max / static_cast<float>(PerHeart()) > static_cast<float>(healthObjects.size()))
        if (!Make(healthTemplate, false)) break;
    for (int i = 0; i < bonusHealthInit; ++i)
        if (!Make(bonusHealthTemplate, true)) break;
    lastHealth = static_cast<int>(max);
}

void HealthUIManager::HealthChange() {
    int h = playerHealth ? playerHealth->Value() : 0;
    int b = bonusHealth ? bonusHealth->Value() : 0;
    int k = PerHeart();
    auto fraction = [k](int points) {
        return static_cast<float>(std::clamp(points, 0, k)) / static_cast<float>(k);
    };
    // With 7 points at 3 per heart, the hearts get 1, 1, 1/3 and 0.
    for (size_t i = 0; i < healthObjects.size(); ++i)
        healthObjects[i]->SetDamage(fraction(h - static_cast<int>(i) * k), false);
    // Must follow the loop, since SetDamage stops the shake of a heart more than half full. At 3
    // per heart it starts at 4 points.
    if (h <= k + 1 && !healthObjects.empty()) healthObjects[0]->SetShake(true);
    // Rounds up: 4 bonus points at 3 per heart need (4 + 2) / 3 = 2 hearts. Those beyond that get
    // zero and dissolve.
    size_t needed = b > 0 ? static_cast<size_t>((b + k - 1) / k) : 0;
    while (bonusHealthObjects.size() < needed)
        if (!Make(bonusHealthTemplate, true)) break;
    for (size_t i = 0; i < bonusHealthObjects.size(); ++i)
        bonusHealthObjects[i]->SetDamage(i < needed ? fraction(b - static_cast<int>(i) * k) : 0.0f, false);
    lastHealth = h;
}

}  // namespace game
