/*
 * Runs timed boosts by adding an amount to a variable and taking it off when the time is up. A
 * boost enters through AddTemporaryMultiplier, which starts a new record or overwrites the one
 * with the same source. Update counts the records down, and OnDisable ends those still running.
 */
#include "game/Powerups/TemporaryMultiplierManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/Player/StatModifiers.h"

namespace game {

QUELMIRE_STATIC_RESET(TemporaryMultiplierManager) { TemporaryMultiplierManager::ResetStatics(); }

void TemporaryMultiplierManager::ResetStatics() { statics = Statics{}; }

void TemporaryMultiplierData::Start() {
    // The record's address is the key of the amount, so Stop must run on the same object at the
    // same address.
    StatModifiers::Add(variable, this, multiplierValue);
    currentTime = maxDuration;
}

void TemporaryMultiplierData::Stop() { StatModifiers::Remove(variable, this); }

void TemporaryMultiplierData::Overwrite(const TemporaryMultiplierData& newData) {
    // Must come before the fields change, because removal needs the variable the old amount was
    // added to.
    Stop();
    variable = newData.variable;
    multiplierValue = newData.multiplierValue;
    maxDuration = newData.maxDuration;
    Start();
    currentTime = maxDuration;
}

void TemporaryMultiplierManager::Awake() { statics.instance.Reset(this); }

void TemporaryMultiplierManager::AddTemporaryMultiplier(ITemporaryMultiplier* source, FloatVariable* variable, float amount,
                                                        float duration) {
    TemporaryMultiplierManager* m = Instance();
    if (!m) {
        engine::Log::Error("A timed boost was given outside a run; it is skipped");
        return;
    }
    // This stack copy is never started. It just carries the values, and the amount goes on under
    // the address of the stored record.
    TemporaryMultiplierData fresh(variable, amount, duration);
    for (auto& [key, data] : m->activeMultipliers)
        if (key == source) {
            data->Overwrite(fresh);
            return;
        }
    m->activeMultipliers.emplace_back(source, std::make_unique<TemporaryMultiplierData>(fresh));
    // Started after the move to the heap, where the address stays put even when the vector grows.
    m->activeMultipliers.back().second->Start();
}

const TemporaryMultiplierData* TemporaryMultiplierManager::Find(const ITemporaryMultiplier* source) const {
    for (auto& [key, data] : activeMultipliers)
        if (key == source) return data.get();
    return nullptr;
}

void TemporaryMultiplierManager::Update() {
    float dt = engine::Time::deltaTime;
    bool any = false;
    for (auto& [key, data] : activeMultipliers) {
        // A boost of 5 seconds with frames of 0.5 ends on the tenth update. A duration of 0 ends
        // on the next one.
        data->currentTime -= dt;
        if (data->currentTime <= 0) {
            data->Stop();
            any = true;
        }
    }
    // Expired records are erased after the loop, since erasing inside it would invalidate the
    // iteration. The test is the same as above, so exactly the stopped ones go.
    if (any)
        activeMultipliers.erase(std::remove_if(activeMultipliers.begin(), activeMultipliers.end(),
                                               [](const auto& e) { return e.second->currentTime <= 0; }),
                                activeMultipliers.end());
}

void TemporaryMultiplierManager::OnDisable() {
    // Clearing alone would leave the amounts on the shared variables, as destroying a record does
    // not take its amount off.
    for (auto& [key, data] : activeMultipliers) data->Stop();
    activeMultipliers.clear();
}

}  // namespace game
