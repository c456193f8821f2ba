/*
 * Holds the tuning values that bugs of one type read through a pointer as they run. Waits, step
 * lengths and the height band are Vector2 pairs of lowest and highest value, while flyingOffset
 * packs two separate distances.
 */
#pragma once
// One kind of ambient wall bug.
#include <utility>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Vector.h"

namespace engine {
class AnimatorControllerAsset;
}

namespace game {

class BugAttributesScriptableObject : public engine::DataAsset {
    QUELMIRE_ASSET(BugAttributesScriptableObject)
public:
    enum class BugTypes { Crawl = 0, Fly = 1 };

    BugTypes bugType = BugTypes::Crawl;
    float glowChance = 0.025f;
    engine::AnimatorControllerAsset* animatorController = nullptr;
    engine::Vector2 waitDuration{2, 5};
    float movingSpeed = 0.133f;
    // Multiplied by movingSpeed to give the animator speed: 0.133 * 8 = 1.064 with the defaults.
    float animationSpeed = 8;
    engine::Vector2 moveOffset{0.25f, 0.666f};
    engine::Vector2 offsetClamp{0.4f, 1.6f};
    // For fleeing flyers: x is the shift against the bug's forward, y the largest sideways shift.
    engine::Vector2 flyingOffset{0.5f, 0.25f};
    float scareRange = 2;
    float scareSpeed = 2;
    // A height to flee to, not a distance to climb.
    float scareTarget = 2.75f;
    engine::Vector2 scareWait{3, 5};
    float scareFadeRange = 1;
    float scareFadeTime = 0.5f;
    float scareReturnSpeed = 0.5f;
    float sideRotationOffset = 0;
    float sidePositionOffset = 0;

    bool CanCrawl() const { return bugType == BugTypes::Crawl; }
    bool CanFly() const { return bugType == BugTypes::Fly; }

    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::BugAttributesScriptableObject::BugTypes> {
    using T = game::BugAttributesScriptableObject::BugTypes;
    static constexpr std::pair<T, const char*> values[] = {{T::Crawl, "Crawl"}, {T::Fly, "Fly"}};
};
