#include "game/Scenes/GameScenes.h"

#include "engine/scene/World.h"
#include "game/Scenes/PlayerTestFloorScene.h"

namespace game {

const std::vector<std::string>& GameSceneNames() {
    static const std::vector<std::string> names = {BootSceneName, PlayerTestFloorSceneName};
    return names;
}

void RegisterGameScenes() {
    auto& world = engine::World::Get();
    world.RegisterScene(BootSceneName, [] { engine::GameObject::Create("Boot"); });
    world.RegisterScene(PlayerTestFloorSceneName, [] { BuildPlayerTestFloorScene(); });
}

}  // namespace game
