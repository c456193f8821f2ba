#pragma once
// A small state-machine animator: named float/int/bool/trigger parameters,
// states with a length (or a sprite animation as motion), transitions on
// parameter conditions or at exit time, play, cross-fade and animation
// events at normalized times.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {

class SpriteAnimation;
class SpriteRenderer;

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string to;                 // target state
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;             // normalized
    float duration = 0;             // cross-fade seconds
};

struct AnimatorState {
    std::string name;
    float length = 1;               // seconds per cycle (a motion's own length wins)
    bool loop = true;
    float speed = 1;
    SpriteAnimation* motion = nullptr;
    std::vector<AnimatorTransition> transitions;
    // Animation events: name fired when the state passes a normalized time.
    std::vector<std::pair<float, std::string>> events;
};

// Shared definition of states; several animators may use one.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorState> states;  // [0] is the default state
    std::vector<AnimatorTransition> anyState;
    std::map<std::string, float> floats;
    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;
    std::vector<std::string> triggers;
    // Directional motions face the direction held by these two float
    // parameters (x, y); unset, they face down.
    std::string directionX, directionY;

    const AnimatorState* Find(const std::string& stateName) const;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;   // cycles since entering (1.5: half-way through the second)
    float length = 0;
    bool loop = true;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1;
    bool fireEvents = true;
    bool useUnscaledTime = false;
    Handle<SpriteRenderer> target;    // for sprite motions; default: same object
    std::function<void(const std::string&)> onAnimationEvent;

    void SetController(std::shared_ptr<AnimatorController> controller);

    void SetFloat(const std::string& p, float v);
    void SetInteger(const std::string& p, int v);
    void SetBool(const std::string& p, bool v);
    void SetTrigger(const std::string& p);
    void ResetTrigger(const std::string& p);
    float GetFloat(const std::string& p) const;
    int GetInteger(const std::string& p) const;
    bool GetBool(const std::string& p) const;
    bool HasParameter(const std::string& p) const;

    // Jumps to a state (normalizedTime < 0 keeps the current time).
    void Play(const std::string& stateName, float normalizedTime = 0);
    // Fades to a state over normalized (of the target's length) or fixed time.
    void CrossFade(const std::string& stateName, float normalizedDuration, float normalizedTime = 0);
    void CrossFadeInFixedTime(const std::string& stateName, float seconds, float normalizedTime = 0);
    // Advances by `dt` seconds; 0 applies the current pose at once.
    void Update(float dt);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInTransition() const { return fadeLeft > 0; }
    const std::string& CurrentStateName() const;

    void Update() override;

private:
    const AnimatorState* State() const;
    float StateLength(const AnimatorState& s) const;
    bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;
    void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions);
    void Enter(const std::string& stateName, float normalizedTime, float fadeSeconds);
    void ApplyPose();
    void EnsureDefaults();

    std::map<std::string, float> floats;
    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;
    std::map<std::string, bool> triggers;
    std::string current;
    float normalized = 0;
    float fadeLeft = 0;
    bool started = false;
    std::vector<std::string> warned;
};

}  // namespace engine
