/*
 * Finds a sound by walking the list and comparing asset names, copying out its event reference on
 * a match.
 */
#include "game/Audio/AudioLibrarySO.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(AudioLibrarySO)

bool AudioLibrarySO::GetAudioEventByName(engine::EventReference& resultReference, const std::string& name) const {
    // List order decides between equal names, and null entries are passed over.
    for (const AudioEventSO* e : audioEvents) {
        if (e && e->name == name) {
            resultReference = e->eventReference;
            return true;
        }
    }
    return false;
}

}  // namespace game
