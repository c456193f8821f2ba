#pragma once
// The heart bar: healthPerHeart points per heart, its Normal hearts fixed at
// creation from the max-health stat, Bonus hearts added as bonus health needs
// them and never removed.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace game {

class HealthUI;
class IntVariable;
class StatSO;

class HealthUIManager : public engine::Behaviour {
public:
    // Configured.
    engine::Template healthTemplate;
    engine::Template bonusHealthTemplate;
    engine::Transform* healthParent = nullptr;
    int healthPerHeart = 3;
    int bonusHealthInit = 3;
    IntVariable* playerHealth = nullptr;
    IntVariable* bonusHealth = nullptr;
    StatSO* maxHealth = nullptr;

    // Run-time.
    std::vector<HealthUI*> healthObjects;
    std::vector<HealthUI*> bonusHealthObjects;
    int lastHealth = 0;

    void HealthChange();

    void Start() override;

private:
    HealthUI* Make(const engine::Template& tmpl, bool bonus);
    int PerHeart() const { return healthPerHeart > 0 ? healthPerHeart : 1; }
};

}  // namespace game
