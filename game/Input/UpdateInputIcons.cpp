/*
 * Keeps one shared refresh event, created on the first OnUpdate call.
 */
#include "game/Input/UpdateInputIcons.h"

namespace game {

engine::Event<>& UpdateInputIcons::OnUpdate() {
    static engine::Event<> e;
    return e;
}

}  // namespace game
