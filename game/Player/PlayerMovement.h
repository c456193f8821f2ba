#pragma once
// Turns the free-movement input into character-controller motion on the cave
// floor, adds decaying pushes (knockback, dash), keeps the player at a fixed
// height, rescues a player who has left the grid, teleports and turns the
// player toward open ground, and drives the footsteps and movement sound.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Vector.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace game {

class AudioEventSO;
class FloatVariable;
class InputMovementFree;
class Player;
class StatSO;

class PlayerMovement : public engine::Behaviour {
public:
    engine::CharacterController* controller = nullptr;
    engine::ParticleSystem* stepParticles = nullptr;
    StatSO* moveSpeed = nullptr;
    float drag = 5;
    FloatVariable* speedMultiplier = nullptr;
    FloatVariable* speedPercentage = nullptr;
    AudioEventSO* movingSounds = nullptr;
    float movingSoundAcceleration = 0.5f;
    float movingSoundSpeed = 0;
    InputMovementFree* inputMovement = nullptr;
    bool DisableInput = false;
    engine::Vector3 externalVelocity;
    engine::EventInstance MovingInstance;
    Player* MainScript = nullptr;
    engine::Tween teleportTween;
    static const char* PLAYER_POSITION() { return "_PlayerPosition"; }

    float GetMoveSpeed() const;
    void Impulse(engine::Vector3 direction, float power, bool disableInput, float manualDrag);
    void Teleport(engine::Vector3 target);
    void SetStepColor(engine::Color color);
    // How many pushes are running.
    int ActivePushes() const { return pushes; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Vector3 ReadInput();
    engine::Routine Push(engine::Vector3 force, bool lockInput, float pushDrag);
    int pushes = 0;
};

}  // namespace game
