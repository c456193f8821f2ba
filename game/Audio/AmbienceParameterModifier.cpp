/*
 * Sends a value either to the global parameters or to the ambience instance that is current at the
 * time of the call.
 */
#include "game/Audio/AmbienceParameterModifier.h"

#include "game/Audio/AudioManager.h"

namespace game {

void AmbienceParameterModifier::Set(float value) {
    if (global) AudioManager::SetGlobalParameter(parameterName, value);
    else AudioManager::AmbienceEventInstance().setParameterByName(parameterName, value);
}

}  // namespace game
