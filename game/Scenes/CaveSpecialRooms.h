#pragma once
// The cave scene's special rooms, traps and hazards: the floor loop's
// special floors, the traps of the generator, the cold meter and the lava,
// and who answers their channels.
namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace game {

class EnemySpawner;
class FloorLoopSettings;
class FrozenMeter;
class LavaErruption;
class LevelManager;
class Player;
class RoomGenerator;

struct CaveHazards {
    FrozenMeter* meter = nullptr;
    LavaErruption* lava = nullptr;
};

CaveHazards AddSpecialRoomsToCave(engine::Transform* wiring, engine::Canvas* hud, const FloorLoopSettings* loop,
                                  LevelManager& level, RoomGenerator& generator, EnemySpawner* spawner, Player* player);

}  // namespace game
