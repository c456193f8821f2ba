#pragma once
// The add-on every stealth ghost carries: its first detection of the player
// (the first of the floor, for all ghosts) hurts the player and retries the
// floor.
#include "game/Enemy/EnemyExtra.h"

namespace game {

class BoolVariable;
class Enemy;
class GameEvent;

class StealthGhost : public EnemyExtra {
public:
    struct Statics {
        bool failed = false;
    };
    static Statics statics;
    static void ResetStatics() { statics = {}; }

    GameEvent* onRestartLevel = nullptr;
    float failDelay = 0.15f;
    float restartDelay = 1;
    GameEvent* onTakeDamage = nullptr;
    BoolVariable* canPlayerMove = nullptr;
    bool frozen = false;

    void OnDetectPlayer(Enemy* enemy);
    void OnPlayerDetected();
    void Fail();
    void Restart();
    void FreezeGhost();
};

}  // namespace game
