#pragma once
// The cave scene's timed boosts: adds an amount to a shared variable for a
// number of seconds of game time, keyed by the boost's source.
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/Powerups/TemporaryMultiplierData.h"

namespace game {

class FloatVariable;
class ITemporaryMultiplier;

class TemporaryMultiplierManager : public engine::Behaviour {
public:
    static TemporaryMultiplierManager* Instance() { return statics.instance.Get(); }
    static void ResetStatics();

    // Without a manager (outside a run) the boost is skipped with an error.
    static void AddTemporaryMultiplier(ITemporaryMultiplier* source, FloatVariable* variable, float amount, float duration);

    const TemporaryMultiplierData* Find(const ITemporaryMultiplier* source) const;
    size_t ActiveCount() const { return activeMultipliers.size(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Statics {
        engine::Handle<TemporaryMultiplierManager> instance;
    };
    static inline Statics statics;
    // Insertion-ordered; a boost's record keeps its address while it runs.
    std::vector<std::pair<ITemporaryMultiplier*, std::unique_ptr<TemporaryMultiplierData>>> activeMultipliers;
};

}  // namespace game
