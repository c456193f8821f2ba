#pragma once
// Tweens: values driven over time by an ease, delays with callbacks, and
// sequences of both. A `Tween` is a handle: copying it shares the tween, and a
// handle to a killed tween stays safe to use (every call is a no-op).
//
//   Tween t = Tweens::Float(0, 1, 0.25f, [&](float a) { group->alpha = a; })
//                 .SetEase(Ease::OutQuad).SetRealtime(true).SetLink(this)
//                 .OnComplete([&] { Opened(); });
//
// Time base: game time (scaled, stops at time scale 0) unless SetRealtime.
// A tween is first advanced on the frame after it was created. Completion
// callbacks run when a tween reaches its end or is completed; Kill(false) stops
// it without them (OnKill still runs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class TweenSystem;

enum class LoopType { Restart, Yoyo };

namespace tween_detail {
struct TweenCore;
}

class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;
    explicit Tween(std::shared_ptr<tween_detail::TweenCore> c) : core(std::move(c)) {}

    // --- Settings (chainable; ignored on an empty or killed handle) ---
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrSteps);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetEase(EaseFunction function);
    // loops: -1 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: the tween runs on real time, also while the time scale is 0.
    Tween& SetRealtime(bool realtime);
    Tween& SetUpdate(bool realtime) { return SetRealtime(realtime); }
    // The key used by Tweens::Kill / Complete (set automatically by shortcuts).
    Tween& SetTarget(const void* target);
    // Killed (without completion) as soon as `obj` is destroyed.
    Tween& SetLink(const Object* obj);
    // Values are written only while `owner` lives; timing and callbacks run on.
    // The setter may then hold `owner` by plain pointer (no allocation).
    Tween& SetApplyGuard(std::weak_ptr<const void> owner);
    // Off: the finished tween stays active (and can be restarted) until killed.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetId(std::string id);
    Tween& OnStart(Callback cb);
    Tween& OnUpdate(Callback cb);
    Tween& OnStepComplete(Callback cb);
    Tween& OnComplete(Callback cb);
    Tween& OnKill(Callback cb);

    // --- Control ---
    void Kill(bool complete = false);
    // Jumps to the end at once, running the remaining callbacks in order.
    void Complete();
    void Pause();
    void Play();
    // Back to the start (delay included) and playing.
    void Restart();
    // Plays the tween again as if just made: advanced from the next frame,
    // start value and OnStart again, nothing rendered now. Meant for a tween
    // kept with SetAutoKill(false) and played many times. False (and nothing
    // done) for an empty, killed, nested or sequence handle.
    bool Replay();

    // --- State ---
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsSequence() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    // 0..1 of the whole tween (or of the current loop).
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    bool IsRealtime() const;
    const void* Target() const;
    const std::string& Id() const;
    float Delay() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return core == o.core; }

    const std::shared_ptr<tween_detail::TweenCore>& Core() const { return core; }

protected:
    std::shared_ptr<tween_detail::TweenCore> core;
};

// A timeline of tweens and callbacks. Append places the next element after
// everything added so far; Join starts it with the element added just before;
// Insert places it at an absolute time. A tween placed in a sequence is owned
// by it (it no longer runs on its own). Sequences default to a linear ease.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<tween_detail::TweenCore> c) : Tween(std::move(c)) {}

    Sequence& Append(Tween t);
    Sequence& Join(Tween t);
    Sequence& Prepend(Tween t);
    Sequence& Insert(float atTime, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    Sequence& JoinCallback(Callback cb);
    Sequence& InsertCallback(float atTime, Callback cb);
};

namespace tween_detail {

struct SequenceItem {
    float start = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
    int order = 0;
};

struct TweenCore {
    // configuration
    bool isSequence = false;
    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    EaseParams easeParams;
    EaseFunction customEase;
    bool realtime = false;
    bool autoKill = true;
    const void* target = nullptr;
    bool hasLink = false;
    std::weak_ptr<Object*> link;
    std::string id;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::function<void()> startup;          // captures the start value
    std::function<void(float)> apply;       // writes the value at an eased fraction
    // Float tweens: `apply` is the setter itself, handed the value between
    // these (one closure fewer per tween).
    bool appliesValue = false;
    float valueFrom = 0, valueTo = 0;
    bool guarded = false;
    std::weak_ptr<const void> applyGuard;

    // sequences
    std::vector<SequenceItem> items;
    float lastStart = 0;
    int nextOrder = 0;

    // state
    bool active = true;
    bool playing = true;
    bool complete = false;
    bool started = false;      // start value captured, OnStart run
    bool rendered = false;     // rendered at least once
    bool nested = false;       // owned by a sequence
    bool locked = false;       // nested or already running: no more settings that change the timeline
    float delayElapsed = 0;
    float position = 0;        // within the current loop, 0..duration
    int completedLoops = 0;
    float seqLocal = -1;       // sequences: last rendered local time (-1: before the start)
    int64_t createdFrame = -1;

    // bookkeeping of the service that runs it (null once it leaves the list)
    TweenSystem* service = nullptr;
    uint64_t serial = 0;               // order of creation: by-target calls keep it
    const void* filedTarget = nullptr; // the key it is filed under in the service
    std::vector<std::shared_ptr<TweenCore>>* filedBucket = nullptr;  // its list there

    bool Infinite() const { return loops < 0; }
    float FullDuration() const;
    float FullPosition() const { return static_cast<float>(completedLoops) * duration + position; }
    float EvalEase(float t) const;
    bool LinkDead() const { return hasLink && (link.expired() || *link.lock() == nullptr); }
    bool MayApply() const { return apply && !(guarded && applyGuard.expired()); }
};

// Moves a tween to a full position (loops included), rendering and running
// callbacks on the way.
void GotoFull(TweenCore& c, float full);
// Advances a root tween by `dt` seconds of its own time base.
void Advance(TweenCore& c, float dt);
void KillCore(TweenCore& c, bool complete);
void CompleteCore(TweenCore& c);

template <class T>
T LerpValue(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline Color LerpValue<Color>(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::shared_ptr<TweenCore> NewCore(float duration);
}  // namespace tween_detail

// The tween service: advances every running tween once per frame, after the
// behaviours' Update and routines.
namespace Tweens {

// A tween from the getter's value (read when the tween starts) to `end`.
template <class T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto c = tween_detail::NewCore(duration);
    auto from = std::make_shared<T>();
    c->startup = [getter = std::move(getter), from] { *from = getter(); };
    c->apply = [setter = std::move(setter), from, end](float e) { setter(tween_detail::LerpValue(*from, end, e)); };
    return Tween(c);
}
// A tween between two given values.
template <class T>
Tween FromTo(T from, T end, float duration, std::function<void(T)> setter) {
    auto c = tween_detail::NewCore(duration);
    c->apply = [setter = std::move(setter), from, end](float e) { setter(tween_detail::LerpValue(from, end, e)); };
    return Tween(c);
}
Tween Float(float from, float to, float duration, std::function<void(float)> setter);
// A plain timer: runs `callback` when `seconds` have passed.
Tween DelayedCall(float seconds, std::function<void()> callback, bool realtime = false);
Sequence NewSequence();

// Transform shortcuts (target and link: the transform).
Tween LocalMove(Transform* t, Vector3 end, float duration);
Tween LocalMoveX(Transform* t, float end, float duration);
Tween LocalMoveY(Transform* t, float end, float duration);
Tween Move(Transform* t, Vector3 end, float duration);
Tween Scale(Transform* t, Vector3 end, float duration);
Tween Scale(Transform* t, float end, float duration);
// Euler angles in degrees, each axis along its shortest way.
Tween LocalRotate(Transform* t, Vector3 endEuler, float duration);
// Swings around the start value and settles back on it.
Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Shakes never draw from the global generator (floors must stay reproducible).
Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10);
Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10);
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10);

// Punch and shake offsets at normalised time t (exposed for other shortcuts).
Vector3 PunchOffset(Vector3 punch, float t, int vibrato, float elasticity);
Vector3 ShakeOffset(Vector3 strength, float t, int vibrato);

// Material shortcuts for any material type with Get/SetFloat and Get/SetColor
// by property name (target: the material).
template <class M>
Tween MaterialFloat(M* material, std::string property, float end, float duration) {
    Tween t = To<float>([material, property] { return material->GetFloat(property); },
                        [material, property](float v) { material->SetFloat(property, v); }, end, duration);
    return t.SetTarget(material);
}
template <class M>
Tween MaterialColor(M* material, std::string property, Color end, float duration) {
    Tween t = To<Color>([material, property] { return material->GetColor(property); },
                        [material, property](Color v) { material->SetColor(property, v); }, end, duration);
    return t.SetTarget(material);
}

// The same for a shared material: the tween stops writing once the last
// owner lets the material go.
template <class M>
Tween MaterialFloat(const std::shared_ptr<M>& material, std::string property, float end, float duration) {
    std::weak_ptr<M> weak = material;
    Tween t = To<float>([weak, property] { auto m = weak.lock(); return m ? m->GetFloat(property) : 0.0f; },
                        [weak, property](float v) { if (auto m = weak.lock()) m->SetFloat(property, v); }, end, duration);
    return t.SetTarget(material.get());
}
template <class M>
Tween MaterialColor(const std::shared_ptr<M>& material, std::string property, Color end, float duration) {
    std::weak_ptr<M> weak = material;
    Tween t = To<Color>([weak, property] { auto m = weak.lock(); return m ? m->GetColor(property) : Color{}; },
                        [weak, property](Color v) { if (auto m = weak.lock()) m->SetColor(property, v); }, end, duration);
    return t.SetTarget(material.get());
}

// Every tween whose target is `target`. Return the number affected.
int Kill(const void* target, bool complete = false);
// Every tween on `keep`'s target but `keep` itself.
int KillOthers(const Tween& keep, bool complete = false);
int Complete(const void* target);
int KillAll(bool complete = false);
bool IsTweening(const void* target);
int ActiveCount();
// Room for this many simultaneous tweens and sequences; the service grows
// past it if asked, so it is a hint, never a limit.
void SetCapacity(int tweeners, int sequences);
int Capacity();

}  // namespace Tweens

}  // namespace engine
