/*
 * Plays sprite animations through a state machine. Each Update advances the time in the current
 * state, fires the events passed on the way, tries transitions and then sets the sprite for the
 * new time. Every change of state goes through Enter, whether it comes from Play, a cross-fade or
 * a transition. Time is counted in state lengths and is not wrapped, so 2.5 means halfway through
 * the third cycle; events and exit times rely on that.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

const AnimatorState* AnimatorController::Find(const std::string& stateName) const {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    runtimeAnimatorController = std::move(controller);
    // Lets EnsureDefaults run again for the new controller. Parameters already present keep their
    // values, as only missing ones are added.
    started = false;
    current.clear();
    normalized = 0;
    fadeLeft = 0;
    EnsureDefaults();
}

void Animator::EnsureDefaults() {
    if (started || !runtimeAnimatorController) return;
    auto& c = *runtimeAnimatorController;
    // try_emplace leaves existing entries alone, so a value set before the controller arrived wins
    // over its default.
    for (auto& [k, v] : c.floats) floats.try_emplace(k, v);
    for (auto& [k, v] : c.ints) ints.try_emplace(k, v);
    for (auto& [k, v] : c.bools) bools.try_emplace(k, v);
    for (auto& t : c.triggers) triggers.try_emplace(t, false);
    if (current.empty() && !c.states.empty()) current = c.states[0].name;
    started = true;
}

void Animator::SetFloat(const std::string& p, float v) { floats[p] = v; }
void Animator::SetInteger(const std::string& p, int v) { ints[p] = v; }
void Animator::SetBool(const std::string& p, bool v) { bools[p] = v; }
void Animator::SetTrigger(const std::string& p) { triggers[p] = true; }
void Animator::ResetTrigger(const std::string& p) { triggers[p] = false; }
float Animator::GetFloat(const std::string& p) const { auto it = floats.find(p); return it == floats.end() ? 0.0f : it->second; }
int Animator::GetInteger(const std::string& p) const { auto it = ints.find(p); return it == ints.end() ? 0 : it->second; }
bool Animator::GetBool(const std::string& p) const {
    if (auto it = bools.find(p); it != bools.end()) return it->second;
    // Triggers can be read as bools too, which is how ConditionsHold sees them.
    if (auto it = triggers.find(p); it != triggers.end()) return it->second;
    return false;
}
bool Animator::HasParameter(const std::string& p) const {
    return floats.count(p) || ints.count(p) || bools.count(p) || triggers.count(p);
}

const AnimatorState* Animator::State() const {
    return runtimeAnimatorController ? runtimeAnimatorController->Find(current) : nullptr;
}

const std::string& Animator::CurrentStateName() const { return current; }

// A motion with a frame rate overrides the stated length: 8 frames at 10 fps last 0.8 seconds. The
// lower limit matters because Update divides by the result.
float Animator::StateLength(const AnimatorState& s) const {
    float len = s.length;
    if (s.motion && s.motion->fps > 0) {
        bool flip = false;
        len = static_cast<float>(s.motion->FramesFor({0, -1}, flip).size()) / s.motion->fps;
    }
    return len > 1e-4f ? len : 1e-4f;
}

void Animator::Enter(const std::string& stateName, float normalizedTime, float fadeSeconds) {
    EnsureDefaults();
    if (!runtimeAnimatorController || !runtimeAnimatorController->Find(stateName)) {
        // Each missing name is reported once per animator, so a call repeated every frame does not
        // flood the log.
        if (std::find(warned.begin(), warned.end(), stateName) == warned.end()) {
            warned.push_back(stateName);
            Log::Warning("Animator on '" + (gameObject() ? gameObject()->name.str() : std::string("?")) + "' has no state '" +
                         stateName + "'");
        }
        return;
    }
    // A negative time means no particular start: re-entering the current state keeps its place,
    // while a different state begins at 0.
    if (normalizedTime >= 0 || stateName != current) normalized = normalizedTime >= 0 ? normalizedTime : 0;
    current = stateName;
    fadeLeft = fadeSeconds > 0 ? fadeSeconds : 0;
    ApplyPose();
}

void Animator::Play(const std::string& stateName, float normalizedTime) { Enter(stateName, normalizedTime, 0); }

void Animator::CrossFade(const std::string& stateName, float normalizedDuration, float normalizedTime) {
    // The duration is a share of the target state's length, so 0.25 of a 0.8 second state gives
    // 0.2 seconds. For an unknown state it stays 0 and Enter gives the warning.
    float seconds = 0;
    if (runtimeAnimatorController)
        if (auto* s = runtimeAnimatorController->Find(stateName)) seconds = normalizedDuration * StateLength(*s);
    Enter(stateName, normalizedTime, seconds);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float seconds, float normalizedTime) {
    Enter(stateName, normalizedTime, seconds);
}

bool Animator::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const {
    for (auto& c : conditions) {
        using M = AnimatorCondition::Mode;
        float value = 0;
        // Floats are searched first, then ints, then bools and triggers as 1 or 0. An unknown
        // parameter reads as 0, so IfNot holds for it. An empty condition list holds as well.
        if (auto it = floats.find(c.parameter); it != floats.end()) value = it->second;
        else if (auto i2 = ints.find(c.parameter); i2 != ints.end()) value = static_cast<float>(i2->second);
        else value = GetBool(c.parameter) ? 1.0f : 0.0f;
        bool ok = false;
        switch (c.mode) {
            case M::If: ok = value != 0; break;
            case M::IfNot: ok = value == 0; break;
            case M::Greater: ok = value > c.threshold; break;
            case M::Less: ok = value < c.threshold; break;
            case M::Equals: ok = value == c.threshold; break;
            case M::NotEqual: ok = value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Resets only names that are triggers; bools used as conditions keep their value.
void Animator::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions) {
    for (auto& c : conditions)
        if (auto it = triggers.find(c.parameter); it != triggers.end()) it->second = false;
}

void Animator::Update(float dt) {
    EnsureDefaults();
    const AnimatorState* s = State();
    if (!s) return;
    float len = StateLength(*s);
    float before = normalized;
    // With a 0.8 second state and both speeds at 1, a step of 0.1 seconds adds 0.125.
    normalized += dt * speed * s->speed / len;
    if (fadeLeft > 0) fadeLeft = std::max(0.0f, fadeLeft - dt);
    // Events between the old and the new time, each cycle for loops.
    if (fireEvents && onAnimationEvent && normalized > before) {
        // Copied because a handler may call Play and change current, which is compared after the
        // loop.
        std::string stateName = current;
        for (auto& [at, eventName] : s->events) {
            if (!s->loop) {
                if (before < at && at <= normalized) onAnimationEvent(eventName);
                continue;
            }
            // Checks each cycle the step touched. Going from 0.9 to 1.2 with an event at 0.1,
            // cycle 0 gives 0.1, already past, and cycle 1 gives 1.1, which fires. Excluding the
            // old time and including the new one keeps an event on the boundary from firing twice.
            for (float k = std::floor(before); k <= std::floor(normalized); k += 1)
                if (before < k + at && k + at <= normalized) onAnimationEvent(eventName);
        }
        if (current != stateName) return;  // an event handler moved the animator
    }
    auto tryList = [&](const std::vector<AnimatorTransition>& list, bool any) {
        for (auto& t : list) {
            // Without this, an any-state transition whose condition stays true would restart its
            // own target every frame.
            if (any && t.to == current) continue;
            if (t.hasExitTime && normalized < t.exitTime) continue;
            // A transition with neither an exit time nor conditions would fire at once, so it is
            // ignored.
            if (!t.hasExitTime && t.conditions.empty()) continue;
            if (!ConditionsHold(t.conditions)) continue;
            // Triggers are used up only after all conditions hold, so a partly met transition
            // leaves them set for another one.
            ConsumeTriggers(t.conditions);
            Enter(t.to, 0, t.duration);
            return true;
        }
        return false;
    };
    // Any-state transitions take precedence over the state's own, and in both lists the first
    // match wins.
    if (runtimeAnimatorController && tryList(runtimeAnimatorController->anyState, true)) return;
    if (tryList(s->transitions, false)) return;
    ApplyPose();
}

void Animator::ApplyPose() {
    const AnimatorState* s = State();
    if (!s || !s->motion) return;
    if (!target) target = gameObject()->GetComponent<SpriteRenderer>();
    SpriteRenderer* r = target.Get();
    if (!r) return;
    bool flip = false;
    Vector2 facing{0, -1};
    const AnimatorController& c = *runtimeAnimatorController;
    if (!c.directionX.empty() || !c.directionY.empty()) facing = {GetFloat(c.directionX), GetFloat(c.directionY)};
    const auto& frames = s->motion->FramesFor(facing, flip);
    if (frames.empty()) return;
    int n = static_cast<int>(frames.size());
    // Loops keep the fraction: 2.5 with 8 frames gives 0.5 and frame 4. Other states stop just
    // short of 1, so 8 frames end on index 7. The clamp covers negative time from backward play.
    float t = s->loop ? normalized - std::floor(normalized) : std::min(normalized, 0.9999f);
    int i = std::clamp(static_cast<int>(t * static_cast<float>(n)), 0, n - 1);
    r->sprite = frames[static_cast<size_t>(i)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    const AnimatorState* s = State();
    // This const method cannot run EnsureDefaults, so before the first update it reports the state
    // that would be the default.
    if (!s && runtimeAnimatorController && !runtimeAnimatorController->states.empty())
        s = &runtimeAnimatorController->states[0];
    if (!s) return info;
    info.name = s->name;
    info.normalizedTime = normalized;
    info.length = StateLength(*s);
    info.loop = s->loop;
    return info;
}

void Animator::Update() { Update(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace engine
