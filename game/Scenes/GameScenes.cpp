#include "game/Scenes/GameScenes.h"

#include "engine/scene/World.h"

namespace game {

void RegisterGameScenes() {
    auto& world = engine::World::Get();
    world.RegisterScene(BootSceneName, [] { engine::GameObject::Create("Boot"); });
}

}  // namespace game
