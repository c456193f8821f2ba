/*
 * Carries out script commands against the running game: state checks, walking to a tile, raising
 * events, giving items and clicking interface objects. WalkTo plans a route and stores it in one
 * shared Walk; WalkStep must then be called once per frame until it gives true, and WalkFailed
 * tells how it ended. Each step steers a scripted gamepad stick, so the player moves through its
 * normal input. On arrival the player's own interaction works the tile. The walk state lives in a
 * function-level static and is cleared when a new walk starts.
 */
#include "game/Debug/ScriptedRun.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Events/GameEvent.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Generation/Cell.h"
#include "game/Generation/ITile.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerInteract.h"
#include "game/Tiles/TileExit.h"
#include "game/Tiles/TileLever.h"

namespace game {

namespace {
// Passing a corner needs a distance below this; the final cell uses kArriveReach instead.
constexpr float kCornerReach = 0.2f;
constexpr float kArriveReach = 0.25f;
constexpr int kWalkFrameLimit = 60 * 60;  // a minute of frames
constexpr int kStillFrames = 45;          // stuck against something: plan again
// Counted over the whole walk: four new plans are allowed, and the fifth attempt fails it.
constexpr int kReplanLimit = 4;

// One walk at a time: the script waits for it before its next line.
struct Walk {
    bool active = false;
    bool failed = false;
    std::string target;
    engine::Vector2Int tileCell{};
    engine::Vector3 destination;
    std::vector<engine::Vector3> corners;
    size_t corner = 0;
    int frames = 0, stillFrames = 0, replans = 0;
    engine::Vector3 lastPosition;
    // Survives Reset, unlike the other fields.
    engine::ScriptedInput pad;
    // Lets go of the stick; the scripted pad stays, as a player's would.
    void Reset() {
        if (active) pad.SetStick("<Gamepad>/leftStick", {});
        // The assignment below replaces the whole struct, so the pad is copied out first and put
        // back after.
        engine::ScriptedInput keep = pad;
        *this = Walk{};
        pad = keep;
    }
};
Walk& St() {
    static Walk walk;
    return walk;
}
// A static reset replaces the pad as well, which Walk::Reset would keep.
QUELMIRE_STATIC_RESET(ScriptedRunWalk) { St() = Walk{}; }

// Drops the height so that distances and directions are measured on the ground alone.
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

Player* CavePlayer() { return engine::World::Get().FindObjectOfType<Player>(); }

// A cell the player can stand on: on the walking mesh and held by no tile
// (a lever, chest or rock has a body the mesh does not carve out).
bool Free(engine::Vector2Int c) {
    // The grid check comes first, so the mesh and tile lookups, and any index made after Free, see
    // only cells inside the grid.
    return LevelManager::IsInGrid(c.x, c.y) && engine::NavMesh::IsWalkable(c.x, c.y, engine::NavAgentTypes::EnemyWalk) &&
           !LevelManager::Tiles.Get({c.x, c.y});
}

// The shortest route over free cells from `from` to a cell beside the tile,
// sides before corners (the pickaxe may not reach across a corner): eight
// ways, never past a blocked corner. Gives the cells after the start.
bool PlanPath(engine::Vector3 from, engine::Vector2Int tile, std::vector<engine::Vector2Int>& route) {
    route.clear();
    if (!engine::NavMesh::HasData() || LevelManager::xLength <= 0 || LevelManager::yLength <= 0) return false;
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    // Cells are numbered row by row: with a width of 10, (3, 2) becomes 23, and 23 % 10 and 23 /
    // 10 give back 3 and 2.
    auto index = [w](engine::Vector2Int c) { return static_cast<size_t>(c.x + c.y * w); };
    const engine::Vector2Int start = engine::NavMesh::WorldToCell(from);
    if (!LevelManager::IsInGrid(start.x, start.y)) return false;
    const engine::Vector2Int sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const engine::Vector2Int corners[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    // Runs a full breadth-first search for the side cells, and a second one for the corners only
    // if no side can be reached. Both arrays decay to pointers here, which is why isGoal counts to
    // a fixed 4.
    for (const auto* ring : {sides, corners}) {
        // Holds the index of the cell each cell was reached from; -1 means not visited yet.
        std::vector<int> from_(static_cast<size_t>(w * h), -1);
        std::vector<engine::Vector2Int> queue{start};
        // The start is its own parent, which marks it visited so the search never queues it again.
        from_[index(start)] = static_cast<int>(index(start));
        auto isGoal = [&](engine::Vector2Int c) {
            for (int i = 0; i < 4; ++i)
                if (c.x == tile.x + ring[i].x && c.y == tile.y + ring[i].y) return true;
            return false;
        };
        for (size_t q = 0; q < queue.size(); ++q) {
            const engine::Vector2Int c = queue[q];
            // The start is tested too, so a player already beside the tile gets true with an empty
            // route. A start that is not free cannot be a goal, but the search still spreads from
            // it.
            if (isGoal(c) && Free(c)) {
                // Follows the parents back from the goal and inserts at the front, so the route
                // reads from start to goal without the start cell.
                for (engine::Vector2Int at = c; at != start; at = {from_[index(at)] % w, from_[index(at)] / w})
                    route.insert(route.begin(), at);
                return true;
            }
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const engine::Vector2Int n{c.x + dx, c.y + dy};
                    // Free must stay ahead of the from_ lookup: it rejects cells off the grid,
                    // whose index would fall outside the array or on another cell.
                    if ((dx == 0 && dy == 0) || !Free(n) || from_[index(n)] >= 0) continue;
                    // A diagonal step needs both cells it passes between to be free, or the
                    // player's body would catch on the corner.
                    if (dx != 0 && dy != 0 && (!Free({c.x + dx, c.y}) || !Free({c.x, c.y + dy}))) continue;
                    from_[index(n)] = static_cast<int>(index(c));
                    queue.push_back(n);
                }
        }
    }
    return false;
}

// The stick value that moves the player along `direction` on the ground,
// as seen by the camera the player's movement input turns by.
engine::Vector2 StickFor(engine::Vector3 direction) {
    engine::Vector3 forward{0, 0, 1}, right{1, 0, 0};
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Vector3 f = Flat(cam->transform()->forward()).normalized();
        engine::Vector3 r = Flat(cam->transform()->right()).normalized();
        // A camera looking straight up or down has no forward direction on the ground; the world
        // axes then stay in use.
        if (f.sqrMagnitude() > 0 && r.sqrMagnitude() > 0) {
            forward = f;
            right = r;
        }
    }
    // Projects the direction onto the camera's axes. With the camera facing +x, its right is -z,
    // so a move along +x gives (0, 1): stick fully forward.
    return engine::Vector2{engine::Vector3::Dot(direction, right), engine::Vector3::Dot(direction, forward)}.normalized();
}

// Ends the walk and always gives true, since WalkStep's true means the walk is over. The message
// is logged before Reset because Reset clears the target, and failed is set after it for the same
// reason.
bool Fail(const std::string& why) {
    engine::Log::Error("walk-to " + St().target + ": " + why);
    St().Reset();
    St().failed = true;
    return true;
}

// Plans again from where the player stands now. If there is no path, the stored route stays as it
// was. The frame and replan counts are left alone so their limits cover the whole walk.
bool Replan(Player& player) {
    Walk& w = St();
    std::vector<engine::Vector2Int> route;
    if (!PlanPath(player.transform()->position(), w.tileCell, route)) return false;
    // Cell centres keep the player's body clear of the rock beside the way.
    w.corners.clear();
    for (engine::Vector2Int c : route) w.corners.push_back(engine::NavMesh::CellCenter(c.x, c.y));
    // An empty route means the player is already beside the tile; its own position becomes the
    // destination, so the next step counts as arrived.
    w.destination = w.corners.empty() ? Flat(player.transform()->position()) : w.corners.back();
    w.corner = 0;
    w.stillFrames = 0;
    return true;
}

// Turns to the tile and presses use: the player's own interaction finds and works it.
bool UseTile(Player& player) {
    Walk& w = St();
    // Centres the stick so the player does not keep walking while it turns and uses the tile.
    w.pad.SetStick("<Gamepad>/leftStick", {});
    const engine::Vector3 at = LevelManager::GetWorldPosition(w.tileCell.x, w.tileCell.y);
    engine::Vector3 face = Flat(at - player.transform()->position()).normalized();
    // A player exactly at the tile's position gives a zero direction, and the facing is then left
    // as it is.
    if (face.sqrMagnitude() > 0) player.transform()->SetForward(face);
    PlayerInteract* interact = player.playerInteract;
    ITile* tile = LevelManager::Tiles.Get({w.tileCell.x, w.tileCell.y});
    if (!interact || !tile) return Fail("arrived, but there is no " + w.target + " to use");
    // Searches after the turn, so the target is found with the new facing. The check below then
    // requires it to be this very tile, not another one nearby.
    interact->SearchTarget();
    if (!interact->HasTarget() || interact->currentInteract.interactTile != dynamic_cast<ITileInteractable*>(tile))
        return Fail("arrived, but the " + w.target + " is not in the player's reach");
    if (w.target == "exit")
        if (auto* exit = tile->GetGameObject()->GetComponent<TileExit>())
            engine::Log::Info(std::string("walk-to exit: arrived after ") + std::to_string(w.frames) + " frames; the exit is " +
                              (exit->opened ? "open" : "closed"));
    if (w.target == "lever") engine::Log::Info("walk-to lever: arrived after " + std::to_string(w.frames) + " frames");
    // The walk is cleared only after the interaction. It ends with failed false, so WalkFailed
    // reports success.
    interact->OnInteract();
    St().Reset();
    return true;
}
}  // namespace

bool ScriptedRun::SceneIs(const std::string& name) { return engine::World::Get().GetActiveScene().name == name; }

bool ScriptedRun::FloorReached(int floor) {
    auto* level = engine::World::Get().FindObjectOfType<LevelManager>();
    // Needs a running game as well as the right floor number, so the same number is not enough
    // while the level is not yet playing.
    return level && GameManager::Ingame && level->CurrentFloor() == floor && level->IsPlaying();
}

std::string ScriptedRun::CheckWalkTarget(const std::string& target) {
    if (target == "exit" || target == "lever") return {};
    return "walk-to takes exit or lever, got '" + target + "'";
}

bool ScriptedRun::WalkTo(const std::string& target) {
    // Drops any earlier walk, centring its stick, and clears its failure.
    St().Reset();
    St().target = target;
    // Anything other than "exit" is taken as the lever; CheckWalkTarget is what refuses other
    // words.
    Cell* cell = target == "exit" ? LevelManager::exit : LevelManager::lever;
    if (!cell) {
        engine::Log::Error("walk-to " + target + ": this floor has no " + target);
        St().failed = true;
        return false;
    }
    ITile* tile = LevelManager::Tiles.Get({cell->x, cell->y});
    engine::GameObject* go = tile ? tile->GetGameObject() : nullptr;
    if (Player* player = CavePlayer()) {
        Walk& w = St();
        w.tileCell = {cell->x, cell->y};
        w.lastPosition = Flat(player->transform()->position());
        // Plans before the walk is marked active, so a failure here leaves WalkStep with nothing
        // to do.
        if (!Replan(*player)) {
            Fail("no path leads from the player to the " + target);
            return false;
        }
        w.active = true;
        engine::Log::Info("walk-to " + target + ": " + std::to_string(w.corners.size()) + " cells to (" +
                          std::to_string(cell->x) + ", " + std::to_string(cell->y) + ")");
        return true;
    }
    // No player on this floor: the tile is used from where one would stand.
    if (target == "exit") {
        // The scene-wide search is used only when the cell has no tile object; an object without
        // the component counts as missing.
        auto* exit = go ? go->GetComponent<TileExit>() : engine::World::Get().FindObjectOfType<TileExit>();
        if (!exit) {
            engine::Log::Error("walk-to exit: no exit tile on its cell");
            St().failed = true;
            return false;
        }
        engine::Log::Info(std::string("walk-to exit: arrived; the exit is ") + (exit->opened ? "open" : "closed"));
        // The walk stays inactive on this path, so the next WalkStep gives true at once.
        exit->OnInteract(cell, nullptr);
        return true;
    }
    auto* lever = go ? go->GetComponent<TileLever>() : engine::World::Get().FindObjectOfType<TileLever>();
    if (!lever) {
        engine::Log::Error("walk-to lever: no lever tile on its cell");
        St().failed = true;
        return false;
    }
    engine::Log::Info("walk-to lever: arrived");
    lever->OnInteract(cell, nullptr);
    return true;
}

bool ScriptedRun::WalkStep() {
    Walk& w = St();
    // With no walk under way there is nothing to wait for, so this counts as over.
    if (!w.active) return true;
    Player* player = CavePlayer();
    if (!player) return Fail("the player is gone");
    if (++w.frames > kWalkFrameLimit) return Fail("did not arrive within " + std::to_string(kWalkFrameLimit) + " frames");
    // The loop below skips every corner already within reach but never moves past the last one,
    // which the arrival check handles.
    const engine::Vector3 p = Flat(player->transform()->position());
    while (w.corner + 1 < w.corners.size() && engine::Vector3::Distance(p, Flat(w.corners[w.corner])) < kCornerReach) ++w.corner;
    if (engine::Vector3::Distance(p, Flat(w.destination)) < kArriveReach) return UseTile(*player);
    // Held up while free to move (a creature, a corner of rock): plan again from here.
    if (player->CanMove() && engine::Vector3::Distance(p, w.lastPosition) < 0.005f) {
        // The order of the tests matters: a replan is counted only once the player has been still
        // for more than 45 frames, and Replan runs only while the count is within its limit. A
        // successful Replan sets stillFrames back to 0, giving the new route its own 45 frames.
        if (++w.stillFrames > kStillFrames && (++w.replans > kReplanLimit || !Replan(*player))) return Fail("stuck on the way");
    } else {
        w.stillFrames = 0;
    }
    w.lastPosition = p;
    const engine::Vector3 aim = w.corner < w.corners.size() ? Flat(w.corners[w.corner]) : Flat(w.destination);
    // The stick is worked out again each frame because both the aim and the camera's facing can
    // change.
    w.pad.SetStick("<Gamepad>/leftStick", StickFor((aim - p).normalized()));
    return false;
}

bool ScriptedRun::WalkFailed() { return St().failed; }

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
// Splits at the last space, so names may contain spaces: "Iron Ore 5" gives "Iron Ore" and 5. The
// count takes digits only, which rules out signs, and at most six of them, so std::stoi cannot
// overflow.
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
    // Tries the asset name first and falls back to comparing item ids. Either way the inventory is
    // given the item's id.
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
        // Climbs from the topmost hit through its parents, so a label drawn over a button still
        // counts as reaching the button. Something else covering the middle does not.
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
            // The middle in screen space: a rect at (100, 40) sized 60 by 20 is tried at (130,
            // 50).
            engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            if (!reaches(rect->gameObject(), at)) continue;
            engine::Log::Info("click " + name);
            events->Click(at);
            return true;
        }
    // Also reached when there is no event system.
    engine::Log::Error("click " + name + ": there is no such object on screen");
    return false;
}

}  // namespace game
