/*
 * Passes the target to the current event system, leaving the selection alone if either is absent.
 */
#include "game/UI/SelectOnStart.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace game {

void SelectOnStart::Start() {
    if (auto* es = engine::EventSystem::current(); es && target) es->SetSelectedGameObject(target.Get());
}

}  // namespace game
