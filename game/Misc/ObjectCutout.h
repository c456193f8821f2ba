#pragma once
// Keeps a target visible through the walls: while a wall lies between the
// camera and the target a hole opens in the walls' shader, and it closes
// again once the line is clear.
#include "engine/physics/Layers.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class ObjectCutout : public engine::Behaviour {
public:
    static constexpr const char* CutoutPos = "_CutoutPos";
    static constexpr const char* CutoutSize = "_CutoutSize";
    static constexpr const char* FalloffSize = "_FalloffSize";

    engine::Transform* target = nullptr;
    engine::LayerMask wallMask;
    float cutoutSizeMax = 0.25f;
    float cutoutSize = 0;
    float falloffSize = 0.125f;
    float fadeInTime = 0.25f;
    float fadeOutTime = 0.25f;
    float cutoffOriginOffset = 0.25f;
    engine::Tween fadeInTween, fadeOutTween;
    bool obstructed = false;
    engine::Camera* mainCamera = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Open();
    void Close();
};

}  // namespace game
