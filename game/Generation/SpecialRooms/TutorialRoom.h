#pragma once
// The tutorial room: asks for mining, an attack, a zoom-out, a blast,
// energise and a dash, one after the other; the dash opens the exit and
// marks the tutorial done.
#include "engine/core/Event.h"
#include "game/Generation/SpecialRoomPrefab.h"

namespace game {

class BoolVariable;
class GameEvent;
class Vector3Event;

class TutorialRoom : public SpecialRoomPrefab {
public:
    GameEvent* OnTutorialMine = nullptr;
    GameEvent* OnTutorialAttack = nullptr;
    GameEvent* OnTutorialZoom = nullptr;
    GameEvent* OnTutorialBlast = nullptr;
    GameEvent* OnTutorialEnergise = nullptr;
    GameEvent* OnTutorialDash = nullptr;
    GameEvent* OpenExitEvent = nullptr;
    GameEvent* OnTutorialRoomStart = nullptr;
    GameEvent* OnTutorialRoomEnd = nullptr;
    Vector3Event* onUpdateTargetPosition = nullptr;
    BoolVariable* hideTargetIndicator = nullptr;
    BoolVariable* doneTutorialRoom = nullptr;
    static inline engine::Event<> OnTutorialRoomInitStatic, OnTutorialRoomEndStatic;

    // Not turned: the tutorial keeps its placed orientation.
    void Setup() override;
    void StartCheckMine();
    void StartCheckAttack();
    void StartCheckZoom();
    void StartCheckBlast();
    void StartCheckEnergise();
    void StartCheckDash();
    void EndTutorial();
    bool IsWaiting() const { return waiting.Active(); }

    void OnDisable() override { waiting.Reset(); }

private:
    // The one step registered on a player event at a time.
    engine::Subscription waiting;
};

}  // namespace game
