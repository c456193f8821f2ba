/*
 * Builds and completes the discovery states per effect type, and finds the type an effect asset is
 * registered under. Both work from allEffects, read front to back. TryChangeUnlocked acts on the
 * registry held in Instance and does nothing until MakeInstance has set it.
 */
#include "game/Effects/EffectsDatabase.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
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

// Existing states are kept, so discoveries survive; types without a state are appended as locked,
// and null entries are replaced.
void EffectsDatabase::FillMissingStates() {
    for (auto& e : allEffects) {
        auto it = effectStates.find(e.type);
        if (it == effectStates.end()) effectStates.emplace(e.type, std::make_shared<EffectData>());
        else if (!it->second) it->second = std::make_shared<EffectData>();
    }
}

bool EffectsDatabase::GetEffect(const IEffect* effect, EffectTypes& type) const {
    // Entries without an effect are passed over, so a null argument matches none of them and is
    // reported as "none".
    for (auto& e : allEffects)
        if (e.effect && e.effect == effect) {
            type = e.type;
            return true;
        }
    auto* asset = dynamic_cast<const engine::DataAsset*>(effect);
    engine::Log::Error("Effect not found in database: " + (asset ? asset->name : std::string("none")));
    return false;
}

void EffectsDatabase::TryChangeUnlocked(const IEffect* effect, bool value) {
    if (!Instance) return;
    EffectTypes type{};
    if (!Instance->GetEffect(effect, type)) return;
    auto it = Instance->effectStates.find(type);
    if (it != Instance->effectStates.end() && it->second) it->second->unlocked = value;
}

void EffectsDatabase::OnUnload() {
    // Another registry may have become the live one, and unloading this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

QUELMIRE_REGISTER_ASSET(EffectsDatabase)

}  // namespace game
