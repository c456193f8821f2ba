#include "game/Effects/EffectsDatabase.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/StaticReset.h"

namespace game {

EffectsDatabase* EffectsDatabase::Instance = nullptr;

QUELMIRE_STATIC_RESET(EffectsDatabase) { EffectsDatabase::Instance = nullptr; }

EffectsDatabase::EffectStates EffectsDatabase::CreateEffectStates() const {
    EffectStates states;
    for (auto& e : allEffects)
        if (states.find(e.type) == states.end()) states.emplace(e.type, std::make_shared<EffectData>());
    return states;
}

void EffectsDatabase::FillMissingStates() {
    for (auto& e : allEffects) {
        auto it = effectStates.find(e.type);
        if (it == effectStates.end()) effectStates.emplace(e.type, std::make_shared<EffectData>());
        else if (!it->second) it->second = std::make_shared<EffectData>();
    }
}

void EffectsDatabase::OnUnload() {
    if (Instance == this) Instance = nullptr;
}

QUELMIRE_REGISTER_ASSET(EffectsDatabase)

}  // namespace game
