#include "game/Player/PlayerAnimator.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"

namespace game {

using engine::Vector2;

Vector2 PlayerAnimator::NearestCardinalDirection(Vector2 dir) {
    if (dir.sqrMagnitude() < 1e-10f) return {0, 0};
    if (std::fabs(dir.x) >= std::fabs(dir.y)) return dir.x < 0 ? Vector2{-1, 0} : Vector2{1, 0};
    return dir.y < 0 ? Vector2{0, -1} : Vector2{0, 1};
}

engine::Transform* PlayerAnimator::PlayerTransform() const {
    return MainScript ? MainScript->transform() : transform();
}

void PlayerAnimator::PlayBody(const char* name) {
    if (!spriteAnimator) return;
    if (spriteAnimator->current() && spriteAnimator->currentName() == name && spriteAnimator->isPlaying()) return;
    spriteAnimator->Play(name, true);
    currentPerformer = spriteAnimator->current();
}

void PlayerAnimator::Init() {
    engine::Vector3 f = PlayerTransform()->forward();
    currentDirection = NearestCardinalDirection({f.x, f.z});
    currentDirection.x *= LevelManager::UpDirection.y;
    overwriteAnimation = false;
    PlayBody("Idle");
    if (spriteAnimator) spriteAnimator->SetDirection(currentDirection);
}

void PlayerAnimator::AnimateMovement(engine::Vector3 movement) {
    float m = movement.magnitude();
    if (!overwriteAnimation) {
        isMoving = m > 0.01f;
        PlayBody(isMoving && GameManager::Ingame ? "Walk" : "Idle");
    }
    if (m > 0) currentDirection = NearestCardinalDirection({movement.x, movement.y});
    if (spriteAnimator && spriteAnimator->isPlaying()) spriteAnimator->SetDirection(currentDirection);
    if (toolAnimator && toolAnimator->isPlaying()) toolAnimator->SetDirection(currentDirection);
}

void PlayerAnimator::PlayActionOnce(const char* body, const char* tool) {
    overwriteAnimation = true;
    if (spriteAnimator) {
        engine::Handle<PlayerAnimator> self(this);
        if (!spriteAnimator->PlayOnce(body, [self] {
                if (auto* a = self.Get()) a->overwriteAnimation = false;
            }))
            overwriteAnimation = false;
        currentPerformer = spriteAnimator->current();
        spriteAnimator->SetDirection(currentDirection);
    } else {
        overwriteAnimation = false;
    }
    if (toolAnimator) {
        toolAnimator->PlayOnce(tool);
        toolPerformer = toolAnimator->current();
        toolAnimator->SetDirection(currentDirection);
    }
}

void PlayerAnimator::AnimateAttack() { PlayActionOnce("Attack", "SwordDefault"); }
void PlayerAnimator::AnimateMine() { PlayActionOnce("Mine", "PickaxeDefault"); }

void PlayerAnimator::SetAttackFPS(float speed) {
    if (spriteAnimator) spriteAnimator->SetFrameRate(attackDefaultFPS * speed);
    if (toolAnimator) toolAnimator->SetFrameRate(attackDefaultFPS * speed);
}

void PlayerAnimator::SetMineFPS(float speed) {
    if (spriteAnimator) spriteAnimator->SetFrameRate(mineDefaultFPS * speed);
    if (toolAnimator) toolAnimator->SetFrameRate(mineDefaultFPS * speed);
}

void PlayerAnimator::Update() {
    if (!swordSlashRoot) return;
    engine::Vector3 f = PlayerTransform()->forward();
    Vector2 c = NearestCardinalDirection({f.x, f.z});
    float u = LevelManager::UpDirection.y;
    engine::Vector3 s = swordSlashRoot->localScale;
    if (c.x > 0) s.x = u;
    else if (c.x < 0) s.x = -u;
    else if (c.y > 0) s.x = u;
    else if (c.y < 0) s.x = -u;
    else return;
    swordSlashRoot->localScale = s;
}

}  // namespace game
