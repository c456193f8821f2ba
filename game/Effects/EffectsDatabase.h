#pragma once
// The effect registry: which asset stands for which effect type, and the saved
// discovery state per type.
#include <memory>
#include <nlohmann/ordered_map.hpp>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Effects/EffectData.h"
#include "game/Effects/EffectTypes.h"
#include "game/Interfaces/IEffect.h"

namespace game {

class IEffect;

class EffectsDatabase : public engine::DataAsset {
    QUELMIRE_ASSET(EffectsDatabase)
public:
    using EffectTypes = game::EffectTypes;
    // Insertion-ordered so the save keeps the registry's order. Entries are
    // shared: a load hands its entries over to the live registry.
    using EffectStates = nlohmann::ordered_map<EffectTypes, std::shared_ptr<EffectData>>;

    struct Entry {
        IEffect* effect = nullptr;  // a power rock or powerup asset
        EffectTypes type = EffectTypes::PowerupSpeed1;
        void Describe(engine::FieldVisitor& v) {
            v.Field("effect", effect);
            v.Field("type", type);
        }
    };
    // Configured, never saved.
    std::vector<Entry> allEffects;
    // Saved.
    EffectStates effectStates;

    static EffectsDatabase* Instance;

    // One locked, unviewed state per registered effect, in registry order.
    EffectStates CreateEffectStates() const;
    void FillMissingStates();
    void MakeInstance() { Instance = this; }
    // The type `effect` is registered under (the first entry naming it);
    // false, with an error, when the registry does not hold it.
    bool GetEffect(const IEffect* effect, EffectTypes& type) const;
    // Sets the effect's discovered flag in the live registry, when there is
    // one and it holds a state for the effect.
    static void TryChangeUnlocked(const IEffect* effect, bool value);

    void Describe(engine::FieldVisitor& v) override { v.Field("allEffects", allEffects); }
    void OnUnload() override;
};

}  // namespace game
