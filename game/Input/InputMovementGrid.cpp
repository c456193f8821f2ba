/*
 * Moves the object towards movePoint, which jumps ahead one step at a time. Keys and swipes both
 * fill the same one-step buffer through OnSwipe. Update then moves the object, takes a buffered
 * step once the last one and its delay are over, and only afterwards runs the timers down.
 */
#include "game/Input/InputMovementGrid.h"

#include "engine/core/Time.h"
#include "game/Generation/Cell.h"
#include "game/Managers/LevelManager.h"

namespace game {

namespace {
bool Same(engine::Vector3 a, engine::Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
}  // namespace

InputMovementGrid::InputMovementGrid() {
    keyboardInput.name = "GridMove";
    keyboardInput.type = engine::InputActionType::Value;
    auto composite = [&](const char* up, const char* down, const char* left, const char* right) {
        keyboardInput.bindings.push_back({"", "2DVector", "", true, false, ""});
        keyboardInput.bindings.push_back({"up", up, "Keyboard", false, true, ""});
        keyboardInput.bindings.push_back({"down", down, "Keyboard", false, true, ""});
        keyboardInput.bindings.push_back({"left", left, "Keyboard", false, true, ""});
        keyboardInput.bindings.push_back({"right", right, "Keyboard", false, true, ""});
    };
    composite("<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d");
    composite("<Keyboard>/upArrow", "<Keyboard>/downArrow", "<Keyboard>/leftArrow", "<Keyboard>/rightArrow");
}

void InputMovementGrid::Start() {
    // Detached, because as a child of this object the target would move along with it and never be
    // reached.
    if (movePoint) movePoint->SetParent(nullptr, true);
}

void InputMovementGrid::OnSwipe(engine::Vector2 d) {
    // A diagonal becomes a purely horizontal step: (-0.7, 0.7) gives (-1, 0, 0). Vertical input
    // maps to world z.
    if (d.x != 0 && d.y != 0) moveBuffer = {d.x >= 0 ? 1.0f : -1.0f, 0, 0};
    else if (d.x != 0) moveBuffer = {d.x, 0, 0};
    else if (d.y != 0) moveBuffer = {0, 0, d.y};
    else return;
    moveBufferTime = moveBufferDuration;
}

void InputMovementGrid::Teleport(engine::Vector3 target) {
    transform()->SetPosition(target);
    if (movePoint) movePoint->SetPosition(target);
}

bool InputMovementGrid::StepApplies() const {
    if (moveBufferTime > 0 && !Same(moveBuffer, lastMove)) return true;
    // Exact equality works because OnSwipe assigns this very value and Update lowers it only at
    // the end. A held key refills it each frame and so keeps repeating the step.
    return moveBufferTime == moveBufferDuration && Same(moveBuffer, lastMove);
}

void InputMovementGrid::TakeStep() {
    engine::Vector3 target = movePoint->position() + moveBuffer;
    engine::Vector3 dir = (target - transform()->position()).normalized();
    if (dir.sqrMagnitude() > 0) transform()->SetForward(dir);
    Cell* cell = LevelManager::PositionToTile(target);
    // On refusal lastMove stays as it was, but the buffer is emptied below either way, so a
    // blocked step is not retried without new input.
    if (cell && cell->Type == Cell::Types::Floor && cell->Tile == Cell::Tiles::Empty && !cell->isSpecial) {
        movePoint->SetPosition(target);
        lastMove = dir;
        moving = true;
    }
    moveBufferTime = 0;
    moveBuffer = {};
}

void InputMovementGrid::Update() {
    engine::Vector2 key = keyboardInput.ReadVector2();
    if (key.sqrMagnitude() >= 1e-10f) OnSwipe(key);
    float dt = engine::Time::deltaTime;
    if (movePoint) {
        transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), movePoint->position(), moveSpeed * dt));
        if (!moving && moveDelay <= 0 && StepApplies()) TakeStep();
        // At the default speed of 5, a step of length 1 comes within 0.05 after about 0.19 s; the
        // delay then starts while the object covers the rest.
        if (moving && engine::Vector3::Distance(transform()->position(), movePoint->position()) <= 0.05f) {
            moving = false;
            moveDelay = moveDelayMax;
        }
    }
    if (moveBufferTime > 0) moveBufferTime -= dt;
    if (moveDelay > 0) moveDelay -= dt;
}

}  // namespace game
