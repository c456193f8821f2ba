#pragma once
// A behaviour attached to a game object, with the engine's lifecycle.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;
struct ControllerColliderHit;
struct Collision;

class Behaviour : public Component {
public:
    ~Behaviour() override;
    Behaviour* AsBehaviour() override { return this; }

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Lifecycle. All are optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Contacts, sent by the physics module.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

    // Step routines. A routine runs at once up to its first wait. Routines stop
    // when the behaviour is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine, std::string routineName = {});
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(const std::string& routineName);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    bool IsRoutineRunning(const std::string& routineName) const;
    size_t RoutineCount() const;

    // Delayed calls by name, in game time (realtime = true: in real time).
    void Invoke(const std::string& callName, float delaySeconds, std::function<void()> call, bool realtime = false);
    void InvokeRepeating(const std::string& callName, float delaySeconds, float repeatSeconds, std::function<void()> call);
    void CancelInvoke(const std::string& callName);
    void CancelInvoke();
    bool IsInvoking(const std::string& callName) const;

    bool HasAwoken() const { return awoken; }
    bool HasStarted() const { return started; }

    // Subscriptions released on disable (and so on destroy).
    SubscriptionSet enabledSubscriptions;

private:
    friend class World;
    friend class GameObject;
    struct RunningRoutine {
        uint64_t id;
        std::string name;
        Routine::Handle handle;
        bool stopRequested = false;
        bool running = false;
        bool isInvoke = false;
    };
    void TickRoutines(routine_detail::Phase phase);
    bool HasRoutines() const { return !routines.empty(); }
    // The running routines and their id counter, made at the first start:
    // most behaviours never run one.
    class RoutineList {
    public:
        using List = std::vector<RunningRoutine>;
        List::iterator begin() { return state ? state->list.begin() : None().begin(); }
        List::iterator end() { return state ? state->list.end() : None().end(); }
        List::const_iterator begin() const { return state ? state->list.cbegin() : None().cbegin(); }
        List::const_iterator end() const { return state ? state->list.cend() : None().cend(); }
        bool empty() const { return !state || state->list.empty(); }
        size_t size() const { return state ? state->list.size() : 0; }
        void clear() {
            if (state) state->list.clear();
        }
        List::iterator erase(List::iterator it) { return state->list.erase(it); }
        RunningRoutine& operator[](size_t i) { return state->list[i]; }
        void push_back(RunningRoutine r) { Make().list.push_back(std::move(r)); }
        uint64_t NextId() { return ++Make().nextId; }

    private:
        struct State {
            List list;
            uint64_t nextId = 0;
        };
        State& Make() {
            if (!state) state = std::make_unique<State>();
            return *state;
        }
        static List& None() {
            static List none;
            return none;
        }
        std::unique_ptr<State> state;
    };
    void ClearRoutines();
    void CallOnEnable();
    void CallOnDisable();

    int64_t creationOrder = 0;
    RoutineList routines;

public:
    // Lower runs first within a phase; ties keep creation order.
    int executionOrder = 0;

private:
    // Small fields last, so a derived class packs its own into the tail: a
    // cave pools thousands of behaviours.
    bool enabledFlag : 1 = true;
    bool awoken : 1 = false;
    bool started : 1 = false;
    bool enabledCalled : 1 = false;  // OnEnable ran and OnDisable has not since
    bool inAwake : 1 = false;
    bool destroyedInAwake : 1 = false;
    bool destroyFinished : 1 = false;
};

}  // namespace engine
