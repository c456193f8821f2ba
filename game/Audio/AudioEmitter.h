#pragma once
// A sound that plays from its scene object and follows it. Playing again
// reuses the same emitter, so the earlier sound is never left running.
#include "engine/audio/AudioEventEmitter.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/Audio/AudioEventSO.h"

namespace game {

class AudioEmitter : public engine::Behaviour {
public:
    AudioEventSO* audioEvent = nullptr;
    // Minimum and maximum distance.
    engine::Vector2 attenuationRadius{5, 20};
    bool playOnStart = false;

    void Start() override;
    void Play();
    void Stop();
    void OnDisable() override { Stop(); }

    engine::AudioEventEmitter* emitter() const { return emitterHandle.Get(); }

private:
    engine::Handle<engine::AudioEventEmitter> emitterHandle;
};

}  // namespace game
