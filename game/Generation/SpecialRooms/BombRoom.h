#pragma once
// The bomb room: bombs hidden under rocks must each be dug out and broken
// before the countdown ends, else the run ends.
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include "game/Generation/CellRef.h"
#include "game/Generation/SpecialRoomPrefab.h"
#include "game/Tiles/TileDestroyedData.h"

namespace engine {
class Text;
struct Template;
}  // namespace engine

namespace game {

class BoolVariable;
class GameEvent;

class BombRoom : public SpecialRoomPrefab {
public:
    // Shared by the room and its bombs; every Init starts them afresh.
    struct Statics {
        std::vector<CellRef> BombTiles;
        bool init2 = false;
    };
    static Statics statics;
    static void ResetStatics() { statics = {}; }
    static std::vector<CellRef>& BombTiles() { return statics.BombTiles; }
    static bool Contains(const CellRef& cell);
    static void Add(const CellRef& cell);
    static void Remove(const Cell* cell);

    const engine::Template* bombObject = nullptr;
    GameEvent* onExitOpen = nullptr;
    GameEvent* gameEnd = nullptr;
    GameEvent* onBombFail = nullptr;
    GameEvent* onBombHalf = nullptr;
    BoolVariable* hideTargetIndicator = nullptr;
    int maxBombCount = 3;
    int maxDuration = 30;
    float endGameDelay = 0.25f;
    float timer = 0;
    engine::Text* bombTimerText = nullptr;
    engine::Text* bombCountText = nullptr;
    std::string timerText = "Time: {0}";
    std::string countText = "{0}/{1}";
    // Colours evenly spread over progress 0..1.
    std::vector<engine::Color> progressGradient{{1, 1, 1, 1}, {1, 0.25f, 0.2f, 1}};
    bool completed = false;
    bool init = false;
    bool paused = false;
    bool failed = false;
    // Set once the floor has been built: from then on a room without armed
    // bombs counts as cleared.
    bool floorStarted = false;
    int prevSec = -1;

    int BombCount() const { return static_cast<int>(statics.BombTiles.size()); }

    void Init() override;
    void Setup() override;
    void UpdateTimerText(float time, bool anim);
    void UpdateCountText(int count, bool anim);
    void FailRoom();
    void EndGame();
    void OnBombDestroyed(TileDestroyedData data);
    void ToggleFreeze(bool value) { paused = value; }
    void Update() override;

    static engine::Color Evaluate(const std::vector<engine::Color>& gradient, float t);

private:
    void Punch(engine::Text* label);
    engine::Tween timerPunch, countPunch;
};

}  // namespace game
