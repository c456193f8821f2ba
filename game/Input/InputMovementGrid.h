#pragma once
// Moves its object one grid cell at a time, from swipes or the keyboard. A
// change of direction is buffered for `moveBufferDuration`; repeating the
// last direction needs a fresh press in that very frame. Steps into cells
// that are missing, not floor, not empty or special are refused (the object
// still turns to face them).
#include "engine/core/Vector.h"
#include "engine/input/InputAction.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace game {

class InputMovementGrid : public engine::Behaviour {
public:
    InputMovementGrid();

    engine::Transform* movePoint = nullptr;
    float moveSpeed = 5;
    float moveDelayMax = 0.1f;
    float moveBufferDuration = 0.5f;
    // Owned 2D action (WASD and the arrows), enabled while this is enabled.
    engine::InputAction keyboardInput;

    bool moving = false;
    float moveDelay = 0;
    engine::Vector3 moveBuffer;
    float moveBufferTime = 0;
    engine::Vector3 lastMove;

    // The step handler: the swipe detector's swipes are wired to it.
    void OnSwipe(engine::Vector2 direction);
    void Teleport(engine::Vector3 target);

    void Start() override;
    void OnEnable() override { keyboardInput.Enable(); }
    void OnDisable() override { keyboardInput.Disable(); }
    void Update() override;

private:
    bool StepApplies() const;
    void TakeStep();
};

}  // namespace game
