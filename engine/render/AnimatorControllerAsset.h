#pragma once
// An animator controller authored in content: parameters, states (with sprite
// animations as motions, directional ones faced by two float parameters) and
// transitions. Animators share the one controller it builds.
//   {"type": "AnimatorControllerAsset", "name": "Slime Controller",
//    "floats": ["MoveMagnitude", "CamDirectionX", "CamDirectionY"], "bools": ["IsAttacking"],
//    "directionX": "CamDirectionX", "directionY": "CamDirectionY",
//    "states": [{"name": "Idle", "motion": "Slime Idle",
//                "transitions": [{"to": "Walk", "conditions": [{"parameter": "MoveMagnitude", "mode": "Greater", "threshold": 0.05}]}]}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/render/Animator.h"

namespace engine {

class SpriteAnimation;

class AnimatorControllerAsset : public DataAsset {
    QUELMIRE_ASSET(AnimatorControllerAsset)
public:
    struct ConditionDef {
        std::string parameter;
        AnimatorCondition::Mode mode = AnimatorCondition::Mode::If;
        float threshold = 0;
        void Describe(FieldVisitor& v);
    };
    struct TransitionDef {
        std::string to;
        std::vector<ConditionDef> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
        void Describe(FieldVisitor& v);
        AnimatorTransition Build() const;
    };
    struct StateDef {
        std::string name;
        float length = 1;
        bool loop = true;
        float speed = 1;
        SpriteAnimation* motion = nullptr;
        std::vector<TransitionDef> transitions;
        void Describe(FieldVisitor& v);
    };

    std::vector<std::string> floats, ints, bools, triggers;
    // The two float parameters directional motions face by.
    std::string directionX, directionY;
    std::vector<StateDef> states;  // [0] is the default state
    std::vector<TransitionDef> anyState;

    // The shared controller, built on first use (every reference is resolved by then).
    const std::shared_ptr<AnimatorController>& Controller();

    void Describe(FieldVisitor& v) override;
    void Validate(ContentErrors& errors) const override;

private:
    std::shared_ptr<AnimatorController> built;
};

template <>
struct EnumNames<AnimatorCondition::Mode> {
    using M = AnimatorCondition::Mode;
    static constexpr std::pair<M, const char*> values[] = {{M::If, "If"},         {M::IfNot, "IfNot"},
                                                           {M::Greater, "Greater"}, {M::Less, "Less"},
                                                           {M::Equals, "Equals"}, {M::NotEqual, "NotEqual"}};
};

}  // namespace engine
