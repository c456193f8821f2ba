/*
 * Ties a behaviour's enable callbacks and routines to its active state. Starting a routine runs it
 * to its first wait and lists it under an id; TickRoutines later steps the listed ones for a given
 * phase. Stopping only sets a flag, and ClearRoutines frees flagged entries that are not
 * executing. Delayed calls are ordinary routines marked isInvoke, so they follow the same path but
 * are cancelled by their own methods.
 */
#include "engine/scene/Behaviour.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Behaviour::~Behaviour() {
    // The list holds plain handles, so clearing it alone would leak the frames and their children.
    for (auto& r : routines) routine_detail::Destroy(r.handle);
    routines.clear();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabledFlag && owner && owner->activeInHierarchy() && !IsDestroyPending() && !owner->IsDestroyPending();
}

// Enabling goes through the world, and only when the owner is active and awakening is not
// deferred. Disabling acts at once.
void Behaviour::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    if (!owner || IsDestroyPending()) return;
    if (value) {
        if (owner->activeInHierarchy() && !World::Get().IsDeferring()) World::Get().ActivateBehaviour(this);
    } else {
        CallOnDisable();
    }
}

void Behaviour::CallOnEnable() {
    if (enabledCalled) return;
    // Set before the callback, so a nested call cannot run OnEnable twice.
    enabledCalled = true;
    OnEnable();
}

void Behaviour::CallOnDisable() {
    if (!enabledCalled) return;
    enabledCalled = false;
    // Routines stop before OnDisable runs, while enabledSubscriptions last until it returns.
    StopAllRoutines();
    OnDisable();
    enabledSubscriptions.Clear();
}

// Takes over the frame. The returned handle is empty when the routine is empty, the behaviour is
// inactive, or the routine ended or was stopped during its first run.
RoutineHandle Behaviour::StartRoutine(Routine routine, std::string routineName) {
    auto h = routine.Release();
    if (!h) return {};
    if (!isActiveAndEnabled()) {
        // A routine cannot start on an inactive behaviour.
        routine_detail::Destroy(h);
        return {};
    }
    // Ids count up from 1, so 0 can mean no routine.
    uint64_t id = routines.NextId();
    routines.push_back({id, std::move(routineName), h});
    // Run at once up to the first wait.
    size_t idx = routines.size() - 1;
    // While this is set, ClearRoutines leaves the entry alone, so a routine that stops itself does
    // not destroy the frame it is executing in.
    routines[idx].running = true;
    bool done = routine_detail::Step(h, routine_detail::Phase::Immediate);
    // The vector may have grown while the routine ran.
    auto it = std::find_if(routines.begin(), routines.end(), [id](const RunningRoutine& r) { return r.id == id; });
    if (it == routines.end()) return {};
    it->running = false;
    if (done || it->stopRequested) {
        routine_detail::Destroy(it->handle);
        routines.erase(it);
        return {};
    }
    return {id};
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines)
        if (r.id == handle.id) r.stopRequested = true;
    ClearRoutines();
}

void Behaviour::StopRoutine(const std::string& routineName) {
    // Unnamed routines are stored with an empty name, so matching it would stop all of them.
    if (routineName.empty()) return;
    for (auto& r : routines)
        if (r.name == routineName && !r.isInvoke) r.stopRequested = true;
    ClearRoutines();
}

void Behaviour::StopAllRoutines() {
    for (auto& r : routines) r.stopRequested = true;
    ClearRoutines();
}

void Behaviour::ClearRoutines() {
    // Frames that are running right now are freed once they suspend.
    for (auto it = routines.begin(); it != routines.end();) {
        if (it->stopRequested && !it->running) {
            routine_detail::Destroy(it->handle);
            it = routines.erase(it);
        } else {
            ++it;
        }
    }
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    // A routine flagged to stop counts as ended, even if its frame is still finishing its current
    // run.
    return std::any_of(routines.begin(), routines.end(),
                       [&](const RunningRoutine& r) { return r.id == handle.id && !r.stopRequested; });
}

bool Behaviour::IsRoutineRunning(const std::string& routineName) const {
    return std::any_of(routines.begin(), routines.end(),
                       [&](const RunningRoutine& r) { return r.name == routineName && !r.stopRequested && !r.isInvoke; });
}

size_t Behaviour::RoutineCount() const {
    return static_cast<size_t>(std::count_if(routines.begin(), routines.end(), [](const RunningRoutine& r) { return !r.stopRequested; }));
}

void Behaviour::TickRoutines(routine_detail::Phase phase) {
    // Only routines that exist now; new ones wait for the next pass.
    std::vector<uint64_t> ids;
    ids.reserve(routines.size());
    for (auto& r : routines) ids.push_back(r.id);
    for (uint64_t id : ids) {
        auto it = std::find_if(routines.begin(), routines.end(), [id](const RunningRoutine& r) { return r.id == id; });
        // An earlier routine in this pass may have stopped or removed this one.
        if (it == routines.end() || it->stopRequested) continue;
        // Checked for each routine, since the one before may have disabled the behaviour.
        if (!isActiveAndEnabled()) break;
        it->running = true;
        // Copied out because a routine started during Step can reallocate the list and invalidate
        // the iterator.
        auto h = it->handle;
        bool done = routine_detail::Step(h, phase);
        it = std::find_if(routines.begin(), routines.end(), [id](const RunningRoutine& r) { return r.id == id; });
        it->running = false;
        // Finished routines take the same route as stopped ones and are freed together after the
        // loop.
        if (done) it->stopRequested = true;
    }
    ClearRoutines();
}

namespace {
// Parameters are taken by value so that they live in the coroutine frame across the wait; a
// reference could dangle.
Routine DelayedCall(float delay, bool realtime, std::function<void()> call) {
    if (realtime)
        co_await WaitRealtime{delay};
    else
        co_await WaitSeconds{delay};
    call();
}
Routine RepeatingCall(float delay, float repeat, std::function<void()> call) {
    co_await WaitSeconds{delay};
    while (true) {
        call();
        // The interval counts from the time of the frame that made the call, so lateness adds up:
        // with a repeat of 0.5, a call made at 1.02 is next due at 1.52.
        co_await WaitSeconds{repeat};
    }
}
}  // namespace

void Behaviour::Invoke(const std::string& callName, float delaySeconds, std::function<void()> call, bool realtime) {
    RoutineHandle h = StartRoutine(DelayedCall(delaySeconds, realtime, std::move(call)), callName);
    // Marking after the start is early enough, because even a zero delay suspends before the call.
    // If the start was refused, the id is 0 and matches nothing.
    for (auto& r : routines)
        if (r.id == h.id) r.isInvoke = true;
}

void Behaviour::InvokeRepeating(const std::string& callName, float delaySeconds, float repeatSeconds, std::function<void()> call) {
    RoutineHandle h = StartRoutine(RepeatingCall(delaySeconds, repeatSeconds, std::move(call)), callName);
    for (auto& r : routines)
        if (r.id == h.id) r.isInvoke = true;
}

void Behaviour::CancelInvoke(const std::string& callName) {
    // A call that cancels its own name is only flagged here; its frame is freed once it has
    // suspended or ended.
    for (auto& r : routines)
        if (r.isInvoke && r.name == callName) r.stopRequested = true;
    ClearRoutines();
}

void Behaviour::CancelInvoke() {
    for (auto& r : routines)
        if (r.isInvoke) r.stopRequested = true;
    ClearRoutines();
}

bool Behaviour::IsInvoking(const std::string& callName) const {
    return std::any_of(routines.begin(), routines.end(),
                       [&](const RunningRoutine& r) { return r.isInvoke && r.name == callName && !r.stopRequested; });
}

}  // namespace engine
