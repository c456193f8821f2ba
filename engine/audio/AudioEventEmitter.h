#pragma once
// Plays one event from a scene object and follows it. Playing again reuses
// the emitter's instance (restarting it), so a sound is never orphaned; the
// instance is stopped and released when the emitter is destroyed.
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class AudioEventEmitter : public Behaviour {
public:
    EventReference eventReference;
    bool overrideAttenuation = false;
    float overrideMinDistance = 1.0f;
    float overrideMaxDistance = 20.0f;

    void Play();
    // Lets the sound fade out.
    void Stop();
    bool IsPlaying() const;
    EventInstance instance() const { return current; }

    void OnDestroy() override;

private:
    EventInstance current;
};

// Where the player hears from; the camera carries it. Without one, sounds
// are not attenuated by distance.
class AudioListener : public Behaviour {
public:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace engine
