/*
 * Releases timed waves of creatures at one spot and tells whether the spawner is spent.
 * StartSpawning launches the SpawnEnemies routine, which for each wave starts the SpawnParticle
 * effect, waits for it and calls SpawnWave. SpawnWave creates nothing itself: it raises a request
 * whose callback adds each reported creature to spawnedEnemies. ActiveSpawner combines that list
 * with the started and spawning flags, and AmbushRoom polls it to decide the win.
 */
#include "game/Generation/SpecialRooms/AmbushSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"
#include "game/Enemy/ManualEnemySpawnData.h"
#include "game/Events/ManualEnemySpawnGameEvent.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Variables/IntVariable.h"

namespace game {

bool AmbushSpawner::ActiveSpawner() {
    if (!started) return false;
    // While waves are still due an empty list proves nothing, as in the delay before the first
    // wave.
    if (spawning) return true;
    // Dead and destroyed creatures are pruned on each query, so the answer does not depend on
    // EnemyKilled having been called.
    spawnedEnemies.erase(std::remove_if(spawnedEnemies.begin(), spawnedEnemies.end(),
                                        [](const engine::Handle<Enemy>& e) { return !e || e->Dead(); }),
                         spawnedEnemies.end());
    return !spawnedEnemies.empty();
}

void AmbushSpawner::Setup() {
    FadeSpawner(true);
    if (auto* r = auraSuck.Get()) r->material().SetFloat(Alpha, 0);
    if (buzzSound) {
        buzzInstance = AudioManager::CreateInstance(buzzSound->eventReference);
        AudioManager::AttachInstanceToSceneObject(buzzInstance, gameObject());
        buzzInstance.start();
    }
}

void AmbushSpawner::FadeSpawner(bool fadeIn) {
    for (auto* r : {auraBase.Get(), auraEmit.Get()}) {
        if (!r) continue;
        engine::Material* m = &r->material();
        const float from = fadeIn ? 1.0f : -0.1f, to = fadeIn ? -0.1f : 1.0f;
        // The lambda holds a raw material pointer, so the tween is linked to the renderer that the
        // material came from.
        engine::Tweens::Float(from, to, fadeIn ? fadeInTime : fadeOutTime, [m](float v) { m->SetFloat(AlphaFadeAmount, v); })
            .SetLink(r);
    }
}

void AmbushSpawner::StartSpawning() {
    started = true;
    spawning = true;
    wavesSpawned = 0;
    // A routine left from an earlier start is stopped first, so that two of them do not release
    // waves side by side.
    StopRoutine("SpawnEnemies");
    StartRoutine(SpawnEnemies(), "SpawnEnemies");
}

void AmbushSpawner::StopSpawning() {
    StopRoutine("SpawnEnemies");
    StopRoutine("SpawnParticle");
    // A stopped spawner releases no more waves, so it is spent once its
    // creatures are gone.
    spawning = false;
}

std::vector<EnemySpawnTypes> AmbushSpawner::WaveTypes() const {
    std::vector<EnemySpawnTypes> out;
    const CaveDataScriptableObject* cave = LevelManager::CaveData;
    if (!cave || !cave->enemySpawnRates) return out;
    const int floor = floorNumber ? floorNumber->Value() : 0;
    const float t = std::clamp(static_cast<float>(floor) / static_cast<float>(LevelManager::MaxFloor), 0.0f, 1.0f);
    for (const EnemySpawn& s : cave->enemySpawnRates->spawnRates) {
        if (std::find(ignoreEnemies.begin(), ignoreEnemies.end(), s.attributes) != ignoreEnemies.end()) continue;
        const float lo = static_cast<float>(s.spawnWeights.x), hi = static_cast<float>(s.spawnWeights.y);
        // The weight slides from x on floor 0 to y on MaxFloor and beyond, with the fraction cut
        // off. For weights 10 and 50 at a quarter of the way, t is 0.25 and the result is 10 +
        // 0.25 * 40 = 20.
        out.emplace_back(s.attributes, static_cast<int>(lo + t * (hi - lo)));
    }
    return out;
}

void AmbushSpawner::SpawnWave() {
    spawnData.EnemyTypes = WaveTypes();
    ++wavesSpawned;
    int total = 0;
    // Entries without a type and negative weights add nothing, so a table made up only of these
    // counts as empty.
    for (const EnemySpawnTypes& e : spawnData.EnemyTypes)
        if (e.Type) total += std::max(0, e.Weight);
    // Nothing to draw from: the wave is empty.
    if (total > 0 && OnManualSpawnEnemy) {
        EnemySpawnData request = spawnData;
        // The callback may run after this spawner has been destroyed, so it captures a handle and
        // checks it instead of using a bare this.
        engine::Handle<AmbushSpawner> self(this);
        request.OnEnemySpawned = [self](Enemy* enemy) {
            if (self && enemy) self->spawnedEnemies.emplace_back(enemy);
        };
        OnManualSpawnEnemy->Raise(ManualEnemySpawnData(transform()->position(), request));
    }
    if (spawnSound) spawnSound->PlayOneShot(transform()->position());
}

engine::Routine AmbushSpawner::SpawnEnemies() {
    const int waves = engine::Random::Range(spawnCounts.x, spawnCounts.y);
    for (int w = 0; w < waves; ++w) {
        const engine::Vector2 range = w == 0 ? initialDelay : spawnDelay;
        // The effect's fade-in is part of the delay: a draw of 3.5 with a fade of 1 waits 2.5,
        // then 1 more during the effect. A draw shorter than the fade skips the first wait.
        const float wait = engine::Random::Range(range.x, range.y) - spawnFadeInTime;
        if (wait > 0) co_await engine::WaitSeconds{wait};
        StartRoutine(SpawnParticle(), "SpawnParticle");
        co_await engine::WaitSeconds{spawnFadeInTime};
        SpawnWave();
    }
    FadeSpawner(false);
    // From here on ActiveSpawner depends only on the creatures still in the list.
    spawning = false;
    StopBuzz(engine::StopMode::AllowFadeout);
}

engine::Routine AmbushSpawner::SpawnParticle() {
    engine::Renderer* suck = auraSuck.Get();
    engine::Material* m = suck ? &suck->material() : nullptr;
    if (m) engine::Tweens::Float(0, 1, spawnFadeInTime, [m](float v) { m->SetFloat(Alpha, v); }).SetLink(suck);
    // The fade-in time is split so that the sparks start just before the wave: with 1 second they
    // play at 0.9 and the fade-out begins at 1.
    co_await engine::WaitSeconds{std::max(0.0f, spawnFadeInTime - 0.1f)};
    if (auto* fx = auraSparksParticle.Get()) fx->Play();
    co_await engine::WaitSeconds{0.1f};
    // The renderer may have been destroyed during the waits, which would leave m dangling, so its
    // handle is checked again.
    if (m && auraSuck) engine::Tweens::Float(1, 0, spawnFadeOutTime, [m](float v) { m->SetFloat(Alpha, v); }).SetLink(auraSuck.Get());
}

void AmbushSpawner::EnemyKilled(Enemy* enemy) {
    spawnedEnemies.erase(std::remove_if(spawnedEnemies.begin(), spawnedEnemies.end(),
                                        [enemy](const engine::Handle<Enemy>& e) { return e.Get() == enemy; }),
                         spawnedEnemies.end());
}

void AmbushSpawner::StopBuzz(engine::StopMode mode) {
    buzzInstance.stop(mode);
    buzzInstance.release();
    // Forgetting the released instance keeps a later call, such as the one from OnDisable, from
    // acting on it again.
    buzzInstance = {};
}

void AmbushSpawner::OnDisable() { StopBuzz(engine::StopMode::Immediate); }

}  // namespace game
