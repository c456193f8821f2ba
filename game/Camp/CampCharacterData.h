#pragma once
// One station of the camp character: the walk there and back, what it plays
// walking and working, how long the walk takes and its grunts.
#include <memory>

#include "engine/scene/Object.h"

namespace engine {
class SplineContainer;
class SpriteAnimation;
class Texture2D;
}  // namespace engine

namespace game {

class AudioEventSO;

struct CampCharacterData {
    engine::Handle<engine::SplineContainer> splineContainer;
    engine::Handle<engine::SplineContainer> reversedSplineContainer;
    engine::SpriteAnimation* idleAnimation = nullptr;
    std::shared_ptr<engine::Texture2D> idleNormalMap;
    engine::SpriteAnimation* workAnimation = nullptr;
    std::shared_ptr<engine::Texture2D> workNormalMap;
    // Seconds for the whole walk.
    float splineSpeed = 1;
    bool idleFlipX = false, workFlipX = false;
    float startDelay = 0;
    float spriteSwitchDelay = 0;
    bool isShopkeeper = false;
    const AudioEventSO* gruntSounds = nullptr;
};

}  // namespace game
