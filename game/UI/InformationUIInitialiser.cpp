/*
 * Collects the particles below achievementRoot once, then enables or disables them together with
 * the masks.
 */
#include "game/UI/InformationUIInitialiser.h"

#include "engine/scene/GameObject.h"

namespace game {

void InformationUIInitialiser::Awake() {
    uiParticles.clear();
    if (achievementRoot)
        for (auto* p : achievementRoot->gameObject()->GetComponentsInChildren<engine::UIParticleSystem>(true)) uiParticles.push_back(p);
    // Must follow the search, so that the particles just found start switched off too.
    Closed();
}

void InformationUIInitialiser::Opened() { Switch(true); }
void InformationUIInitialiser::Closed() { Switch(false); }

void InformationUIInitialiser::Switch(bool on) {
    for (auto& m : rectMasks)
        if (m) m->SetEnabled(on);
    for (auto& p : uiParticles)
        if (p) p->SetEnabled(on);
}

}  // namespace game
