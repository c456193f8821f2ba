#pragma once
// A creature spawner of the ambush room: fades in, releases waves of the
// cave's creatures at its spot, fades out, and is spent once its waves are
// over and every creature it released is gone.
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Enemy/EnemySpawnData.h"

namespace game {

class AudioEventSO;
class Enemy;
class EnemyAttributesScriptableObject;
class IntVariable;
class ManualEnemySpawnGameEvent;

class AmbushSpawner : public engine::Behaviour {
public:
    static constexpr const char* AlphaFadeAmount = "_AlphaFadeAmount";
    static constexpr const char* Alpha = "_Alpha";

    engine::Handle<engine::Renderer> auraBase, auraEmit, auraSuck;
    engine::Handle<engine::ParticleSystem> auraSparksParticle;
    AudioEventSO* spawnSound = nullptr;
    AudioEventSO* buzzSound = nullptr;
    IntVariable* floorNumber = nullptr;
    float fadeInTime = 0.5f, fadeOutTime = 0.5f;
    float spawnFadeInTime = 1, spawnFadeOutTime = 0.25f;
    engine::Vector2 initialDelay{1, 2};
    engine::Vector2 spawnDelay{3, 5};
    engine::Vector2Int spawnCounts{2, 4};
    EnemySpawnData spawnData;
    ManualEnemySpawnGameEvent* OnManualSpawnEnemy = nullptr;
    std::vector<EnemyAttributesScriptableObject*> ignoreEnemies;
    std::vector<engine::Handle<Enemy>> spawnedEnemies;
    engine::EventInstance buzzInstance;
    bool spawning = false;
    // Waves released so far.
    int wavesSpawned = 0;

    // Started and not yet spent: its waves still run or a creature it
    // released still lives.
    bool ActiveSpawner();

    void Setup();
    void StartSpawning();
    void StopSpawning();
    void EnemyKilled(Enemy* enemy);
    void FadeSpawner(bool fadeIn);
    // The wave's kinds: the cave's table without the ignored kinds, weighted
    // for this floor.
    std::vector<EnemySpawnTypes> WaveTypes() const;

    void OnDisable() override;

private:
    engine::Routine SpawnEnemies();
    engine::Routine SpawnParticle();
    void SpawnWave();
    void StopBuzz(engine::StopMode mode);
    bool started = false;
};

}  // namespace game
