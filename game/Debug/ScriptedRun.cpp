#include "game/Debug/ScriptedRun.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Events/GameEvent.h"
#include "game/Generation/ITile.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Tiles/TileExit.h"
#include "game/Tiles/TileLever.h"

namespace game {

bool ScriptedRun::SceneIs(const std::string& name) { return engine::World::Get().GetActiveScene().name == name; }

bool ScriptedRun::FloorReached(int floor) {
    auto* level = engine::World::Get().FindObjectOfType<LevelManager>();
    return level && GameManager::Ingame && level->CurrentFloor() == floor && level->IsPlaying();
}

std::string ScriptedRun::CheckWalkTarget(const std::string& target) {
    if (target == "exit" || target == "lever") return {};
    return "walk-to takes exit or lever, got '" + target + "'";
}

bool ScriptedRun::WalkTo(const std::string& target) {
    Cell* cell = target == "exit" ? LevelManager::exit : LevelManager::lever;
    if (!cell) {
        engine::Log::Error("walk-to " + target + ": this floor has no " + target);
        return false;
    }
    ITile* tile = LevelManager::Tiles.Get({cell->x, cell->y});
    engine::GameObject* go = tile ? tile->GetGameObject() : nullptr;
    // The player walks the nav path here once the cave places one; until
    // then the tile is used from where the player would stand.
    if (target == "exit") {
        auto* exit = go ? go->GetComponent<TileExit>() : engine::World::Get().FindObjectOfType<TileExit>();
        if (!exit) {
            engine::Log::Error("walk-to exit: no exit tile on its cell");
            return false;
        }
        engine::Log::Info(std::string("walk-to exit: arrived; the exit is ") + (exit->opened ? "open" : "closed"));
        exit->OnInteract(cell, nullptr);
        return true;
    }
    auto* lever = go ? go->GetComponent<TileLever>() : engine::World::Get().FindObjectOfType<TileLever>();
    if (!lever) {
        engine::Log::Error("walk-to lever: no lever tile on its cell");
        return false;
    }
    engine::Log::Info("walk-to lever: arrived");
    lever->OnInteract(cell, nullptr);
    return true;
}

bool ScriptedRun::Raise(const std::string& name) {
    auto* channel = engine::AssetRegistry::Get().Find<GameEvent>(name);
    if (!channel) {
        engine::Log::Error("raise " + name + ": there is no such channel");
        return false;
    }
    engine::Log::Info("raise " + name);
    channel->Raise();
    return true;
}

}  // namespace game
