/*
 * Hooks InputSystem::Update into the world's frame and registers that hook on demand.
 */
#include "engine/input/InputWorldSystem.h"

#include "engine/input/InputDevices.h"

namespace engine {

void InputWorldSystem::PreUpdate() { InputSystem::Update(); }

void InputWorldSystem::Ensure() { World::Get().System<InputWorldSystem>(); }

}  // namespace engine
