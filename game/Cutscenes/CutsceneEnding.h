#pragma once
// The ending: its music and the void's ambience, dust, the final achievement;
// at its end (or a skip) the ending is marked as watched on the way to the
// camp. Its timeline calls the operations.
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AudioEventSO;
class IAchievementTrigger;

class CutsceneEnding : public engine::Behaviour {
public:
    engine::Handle<engine::Image> black, white;
    engine::Handle<engine::ParticleSystem> dust, dustParticles;
    engine::Handle<engine::Transform> logo;
    engine::Handle<engine::Text> thanks;
    const AudioEventSO* endingMusic = nullptr;
    const AudioEventSO* voidAmbience = nullptr;
    // Optional: the achievement of the watched ending.
    IAchievementTrigger* finalAchievementTrigger = nullptr;

    void TriggerAchievement();
    void TriggerDust();
    void StopAmbience();
    void Finish();
    void Skip();
    void Run(const std::string& operation);

    engine::EventInstance Music() const { return music; }
    engine::EventInstance Ambience() const { return ambience; }
    bool Finished() const { return finished; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventInstance music, ambience;
    bool finished = false;
};

}  // namespace game
