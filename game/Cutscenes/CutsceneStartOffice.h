#pragma once
// The intro's second scene, the office: its ambience; at its end (or a skip)
// the void's music stops and the intro is marked as seen on the way to the
// camp. Its timeline calls the operations.
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class AudioEventSO;

class CutsceneStartOffice : public engine::Behaviour {
public:
    engine::Handle<engine::Image> black, white;
    engine::Handle<engine::Text> titleText, finaleText;
    const AudioEventSO* officeAmbience = nullptr;

    void StartAmbience();
    void StopAmbience();
    void Finish();
    void Skip();
    void Run(const std::string& operation);

    engine::EventInstance Ambience() const { return ambience; }
    bool Finished() const { return finished; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventInstance ambience;
    bool finished = false;
};

}  // namespace game
