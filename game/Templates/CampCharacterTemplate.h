#pragma once
// The camp's character with its walks to the three working stations and back,
// its clickable canvas and tickle lines, and the camp's moving decor.
namespace engine {
class Transform;
}

namespace game {

class CampCharacterController;
class DialogueGameEvent;

class CampCharacterTemplate {
public:
    // The character's spot at the fire (world, on the ground).
    static constexpr float kFireX = 1.8f, kFireZ = -0.6f;

    static CampCharacterController* Build(engine::Transform* world, DialogueGameEvent* dialogue);
    static void BuildDecor(engine::Transform* world);
};

}  // namespace game
