/*
 * Turns an animator controller authored as content into the runtime AnimatorController that
 * animators share. The Describe methods tie each authored field to its content key, Validate
 * reports names that lead nowhere, and Controller builds the runtime copy on its first call and
 * then hands out the same one. Describing the asset drops that copy, so the next Controller call
 * builds again from the current fields.
 */
#include "engine/render/AnimatorControllerAsset.h"

#include <algorithm>
#include <set>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/render/SpriteAnimator.h"

namespace engine {

void AnimatorControllerAsset::ConditionDef::Describe(FieldVisitor& v) {
    v.Field("parameter", parameter);
    v.Field("mode", mode);
    v.Field("threshold", threshold);
}

void AnimatorControllerAsset::TransitionDef::Describe(FieldVisitor& v) {
    v.Field("to", to);
    v.Field("conditions", conditions);
    v.Field("hasExitTime", hasExitTime);
    v.Field("exitTime", exitTime);
    v.Field("duration", duration);
}

// The target stays a name rather than a pointer, so a transition may lead to a state that is built
// later, or back to its own.
AnimatorTransition AnimatorControllerAsset::TransitionDef::Build() const {
    AnimatorTransition t;
    t.to = to;
    for (const auto& c : conditions) t.conditions.push_back({c.parameter, c.mode, c.threshold});
    t.hasExitTime = hasExitTime;
    t.exitTime = exitTime;
    t.duration = duration;
    return t;
}

void AnimatorControllerAsset::StateDef::Describe(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("loop", loop);
    v.Field("speed", speed);
    v.Field("motion", motion);
    v.Field("transitions", transitions);
}

void AnimatorControllerAsset::Describe(FieldVisitor& v) {
    v.Field("floats", floats);
    v.Field("ints", ints);
    v.Field("bools", bools);
    v.Field("triggers", triggers);
    v.Field("directionX", directionX);
    v.Field("directionY", directionY);
    v.Field("states", states);
    v.Field("anyState", anyState);
    // A visitor may have changed any field above, so the cached controller is stale. Holders of
    // the old shared_ptr keep the old controller and its values.
    built.reset();
}

// The result refers to the member itself, which Describe empties; copy the shared_ptr to keep the
// controller beyond that.
const std::shared_ptr<AnimatorController>& AnimatorControllerAsset::Controller() {
    if (built) return built;
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    // Declared parameters start at 0 or false. Repeated names collapse into one map entry.
    for (const auto& f : floats) c->floats[f] = 0;
    for (const auto& i : ints) c->ints[i] = 0;
    for (const auto& b : bools) c->bools[b] = false;
    c->triggers = triggers;
    c->directionX = directionX;
    c->directionY = directionY;
    // The order is kept because the first state is the default.
    for (const auto& s : states) {
        AnimatorState st;
        st.name = s.name;
        st.length = s.length;
        st.loop = s.loop;
        st.speed = s.speed;
        st.motion = s.motion;
        for (const auto& t : s.transitions) st.transitions.push_back(t.Build());
        c->states.push_back(std::move(st));
    }
    for (const auto& t : anyState) c->anyState.push_back(t.Build());
    built = std::move(c);
    return built;
}

void AnimatorControllerAsset::Validate(ContentErrors& errors) const {
    if (states.empty()) errors.Add(name, "states", "animator controller '" + name + "' has no states");
    // All four kinds share one set, so the check on a condition asks only whether its parameter is
    // declared, not whether the mode suits its kind.
    std::set<std::string> stateNames, params(floats.begin(), floats.end());
    params.insert(ints.begin(), ints.end());
    params.insert(bools.begin(), bools.end());
    params.insert(triggers.begin(), triggers.end());
    // Names are gathered before any transition is checked, so references to later states pass.
    for (const auto& s : states) stateNames.insert(s.name);
    auto checkTransitions = [&](const std::vector<TransitionDef>& list, const std::string& where) {
        for (const auto& t : list) {
            if (!stateNames.count(t.to))
                errors.Add(name, where, "animator controller '" + name + "' goes to the unknown state '" + t.to + "'");
            for (const auto& c : t.conditions)
                if (!params.count(c.parameter))
                    errors.Add(name, where,
                               "animator controller '" + name + "' tests the unknown parameter '" + c.parameter + "'");
        }
    };
    for (const auto& s : states) {
        checkTransitions(s.transitions, "states." + s.name);
    }
    // An empty direction name means unset and passes; a set one must be among the floats.
    for (const auto* p : {&directionX, &directionY})
        if (!p->empty() && !std::count(floats.begin(), floats.end(), *p))
            errors.Add(name, "directionX", "animator controller '" + name + "' faces its motions by the unknown float '" + *p + "'");
    checkTransitions(anyState, "anyState");
}

QUELMIRE_REGISTER_ASSET(AnimatorControllerAsset)

}  // namespace engine
