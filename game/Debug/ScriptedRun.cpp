#include "game/Debug/ScriptedRun.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Events/GameEvent.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Generation/ITile.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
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

namespace {
bool SplitGive(const std::string& arg, std::string& item, int& count) {
    size_t space = arg.rfind(' ');
    if (space == std::string::npos) return false;
    item = arg.substr(0, space);
    const std::string n = arg.substr(space + 1);
    if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos) return false;
    count = std::stoi(n);
    return !item.empty();
}
}  // namespace

std::string ScriptedRun::CheckGive(const std::string& itemAndCount) {
    std::string item;
    int count = 0;
    if (!SplitGive(itemAndCount, item, count)) return "give takes an item and a whole count, got '" + itemAndCount + "'";
    return {};
}

bool ScriptedRun::Give(const std::string& itemAndCount) {
    std::string item;
    int count = 0;
    if (!SplitGive(itemAndCount, item, count)) return false;
    auto& reg = engine::AssetRegistry::Get();
    auto* inventory = reg.Find<Inventory>("PlayerInventory");
    ItemScriptableObject* def = reg.Find<ItemScriptableObject>(item);
    if (!def)
        for (auto* i : reg.All<ItemScriptableObject>())
            if (i->itemId == item) def = i;
    if (!inventory || !def) {
        engine::Log::Error("give " + item + ": there is no such item");
        return false;
    }
    engine::Log::Info("give " + def->itemId + " " + std::to_string(count));
    inventory->AddToDictionary(def->itemId, count);
    return true;
}

bool ScriptedRun::Click(const std::string& name) {
    engine::EventSystem* events = engine::EventSystem::current();
    // Of the objects so named, the one the pointer would reach at its middle
    // (others of the name may sit on hidden screens).
    auto reaches = [events](engine::GameObject* target, engine::Vector2 at) {
        for (engine::GameObject* hit = events->RaycastTop(at); hit; ) {
            if (hit == target) return true;
            engine::Transform* up = hit->transform()->parent();
            hit = up ? up->gameObject() : nullptr;
        }
        return false;
    };
    if (events)
        for (auto* rect : engine::World::Get().FindObjectsOfType<engine::RectTransform>()) {
            if (rect->gameObject()->name != name) continue;
            engine::Rect r = rect->ScreenRect();
            engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            if (!reaches(rect->gameObject(), at)) continue;
            engine::Log::Info("click " + name);
            events->Click(at);
            return true;
        }
    engine::Log::Error("click " + name + ": there is no such object on screen");
    return false;
}

}  // namespace game
