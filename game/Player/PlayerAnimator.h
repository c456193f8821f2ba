#pragma once
// Plays the player's four-direction sprite (idle, walk, attack, mine) and the
// tool's, and mirrors the sword slash to the facing.
#include "engine/core/Vector.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/scene/Behaviour.h"

namespace game {

class Player;

class PlayerAnimator : public engine::Behaviour {
public:
    Player* MainScript = nullptr;
    engine::SpriteAnimator* spriteAnimator = nullptr;
    engine::SpriteAnimator* toolAnimator = nullptr;
    engine::Transform* swordSlashRoot = nullptr;
    engine::SpriteAnimation* currentPerformer = nullptr;
    engine::SpriteAnimation* toolPerformer = nullptr;
    bool isMoving = false;
    float mineDefaultFPS = 20;
    float attackDefaultFPS = 20;
    engine::Vector2 currentDirection;
    bool overwriteAnimation = false;

    static engine::Vector2 NearestCardinalDirection(engine::Vector2 dir);

    void Init();
    void AnimateMovement(engine::Vector3 movement);
    void AnimateAttack();
    void AnimateMine();
    void SetAttackFPS(float speed);
    void SetMineFPS(float speed);

    void Update() override;

private:
    void PlayBody(const char* name);
    void PlayActionOnce(const char* body, const char* tool);
    engine::Transform* PlayerTransform() const;
};

}  // namespace game
