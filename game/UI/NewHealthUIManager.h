#pragma once
// The pip bar: a main heart for the first health point, one pip per point
// beyond it, bonus pips that grow as needed, a bonus tint and a shake that
// grows as health runs low.
#include <memory>
#include <vector>

#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace game {

class IntVariable;
class NewHealthUI;
class StatSO;

class NewHealthUIManager : public engine::Behaviour {
public:
    engine::Template healthTemplate;
    engine::Template bonusHealthTemplate;
    engine::Transform* healthRoot = nullptr;
    engine::Transform* healthParent = nullptr;
    engine::Image* mainHeart = nullptr;
    engine::Image* starterBar = nullptr;
    std::shared_ptr<engine::Material> normalMaterial, fadeMaterial, bonusMaterial, bonusFadeMaterial;
    int shakeStartHealth = 4;
    int shakeWorseHealth = 2;
    float shakeStartIntensity = 1;
    float shakeWorseIntensity = 1.5f;
    int shakeStartFrequency = 20;
    int shakeWorseFrequency = 10;
    int bonusHealthInit = 3;
    IntVariable* playerHealth = nullptr;
    IntVariable* bonusHealth = nullptr;
    StatSO* maxHealth = nullptr;

    std::vector<NewHealthUI*> healthObjects;
    std::vector<NewHealthUI*> bonusHealthObjects;
    int lastHealth = 0;
    bool bonus = false;
    // The running shake's strength and frequency (0 while at rest).
    float ShakeIntensity() const { return shakeTween.IsActive() ? shakeIntensity : 0.0f; }
    int ShakeFrequency() const { return shakeTween.IsActive() ? shakeFrequency : 0; }

    void HealthChange();
    void Start() override;

private:
    NewHealthUI* Make(const engine::Template& tmpl, bool isBonus);
    engine::Tween shakeTween;
    float shakeIntensity = 0;
    int shakeFrequency = 0;
    engine::Vector3 rest;
};

}  // namespace game
