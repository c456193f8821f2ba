#pragma once
// The ambush room: the start button brings out spawners around the floor;
// the exit opens once every spawner is spent.
#include <vector>

#include "engine/scene/Object.h"
#include "game/Generation/SpecialRoomPrefab.h"

namespace engine {
struct Template;
}

namespace game {

class AmbushSpawner;
class AudioEventSO;
class BoolVariable;
class GameEvent;
class MemoryButton;
class Vector3Event;

class AmbushRoom : public SpecialRoomPrefab {
public:
    std::vector<engine::Handle<AmbushSpawner>> spawners;
    const engine::Template* ambushSpawnerPrefab = nullptr;
    int spawnerCount = 3;
    int spawnerDistance = 3;
    engine::Handle<MemoryButton> startButton;
    GameEvent* onExitOpen = nullptr;
    AudioEventSO* startAudio = nullptr;
    AudioEventSO* buttonAudio = nullptr;
    Vector3Event* onUpdateTargetPosition = nullptr;
    BoolVariable* hideTargetIndicator = nullptr;
    // Set up each spawner made at the start (channels, sounds); the
    // template installs it.
    std::function<void(AmbushSpawner&)> configureSpawner;

    bool Active() const { return active; }
    bool Won() const { return won; }

    void Init() override;
    void Setup() override;
    void StartAmbush();
    void StopAmbush();
    void Win();
    void Update() override;

private:
    bool active = false;
    bool won = false;
    // Only the spawners placed at the start count toward the win.
    std::vector<engine::Handle<AmbushSpawner>> used;
};

}  // namespace game
