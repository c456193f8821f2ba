#pragma once
// The intro's first scene, the void: ambience and the intro music (which
// plays on into the office), a crack that shakes the scene harder and harder,
// spirits drawn into a point, the explosion, then "IntroOffice". Its timeline
// calls the operations; the skip button and the cancel key call Skip, which
// goes straight to the camp.
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

class AudioEventSO;
class GameSettings;

class CutsceneStartVoid : public engine::Behaviour {
public:
    engine::Handle<engine::Image> black, white, crack;
    engine::Handle<engine::Transform> rootTransform;
    engine::Handle<engine::Transform> spiritsRoot;
    std::vector<engine::Handle<engine::Transform>> spirits;
    engine::Handle<engine::Transform> suckPoint;
    const AudioEventSO* introMusic = nullptr;
    const AudioEventSO* voidAmbience = nullptr;
    const AudioEventSO* explodeSound = nullptr;
    const GameSettings* playerSettings = nullptr;
    float crackShakeFrequency = 10;
    float crackShakeAmplitude = 5;
    float crackShakeTotalDuration = 7;
    bool crackShakeFalloff = true;
    float crackShakeStartMultiplier = 1;
    float crackShakeEndMultiplier = 3;
    float crackShakeMultiplierDuration = 3;
    engine::Ease crackShakeMultiplierEase = engine::Ease::OutQuad;
    float suckSpeed = 0;
    float suckSpeedStartTime = 0.5f;
    engine::Vector2 suckSpinSpeed{0, 0};

    // Shared across the two intro scenes: the music plays on into the office.
    static inline engine::EventInstance music, explode;
    static void ResetStatics() {
        music = {};
        explode = {};
    }

    void OnCrackStart();
    void OnExplodeSound();
    void OnStartSuck();
    void StopAmbience();
    void NextScene();
    void Skip();
    // A timeline operation by name.
    void Run(const std::string& operation);

    engine::EventInstance Ambience() const { return ambience; }
    bool Shaking() const { return shakeTween.IsActive(); }
    bool Left() const { return left; }
    // The player's shake factor: the live settings, else the configured ones.
    float ScreenShake() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Spirit {
        engine::Handle<engine::Transform> transform;
        engine::Handle<engine::Image> image;
        float speed = 0, spin = 0;
        float lastDistance = 0;
        engine::Tween ramp, fade;
    };
    std::vector<Spirit> sucking;
    engine::EventInstance ambience;
    engine::Tween shakeTween, multiplierTween, shakeStop;
    float multiplier = 1;
    engine::Vector3 rootStart{};
    bool left = false;
};

}  // namespace game
