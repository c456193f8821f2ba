/*
 * Drives a repeating cycle of warning, eruption and fade on Lava floors. Update counts up to a
 * drawn interval, then StartWarning picks cells through SetLava and plays the flashes; a final
 * delay leads to Erupt, which flags the cells as lava, and EndEruption clears the flags and fades
 * the overlay. The fades write the material's alpha, which Update copies to the tile map. A cell
 * hurts only while its isLava is set, and lavaTiles remembers which cells to set and clear.
 */
#include "game/Gimmicks/LavaErruption.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Events/GameEvent.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/PlayerCamera.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

using Types = Cell::Types;
using Tiles = Cell::Tiles;

// Depth as a share of MaxFloor, held between 0 and 1 so that deeper floors cannot push the blends
// past their end values. An unset floor counts as 0.
float LavaErruption::FloorFraction() const {
    return std::clamp(static_cast<float>(currentFloor ? currentFloor->Value() : 0) / static_cast<float>(LevelManager::MaxFloor),
                      0.0f, 1.0f);
}

// Draws one interval for the top floor and one for the deepest, then blends them by depth. With
// draws of 30 and 10 seconds halfway down, the result is 30 + (10 - 30) * 0.5 = 20.
float LavaErruption::DrawInterval() {
    const float a = engine::Random::Range(intervalRangeMin.x, intervalRangeMax.x);
    const float b = engine::Random::Range(intervalRangeMin.y, intervalRangeMax.y);
    currentInterval = a + (b - a) * FloorFraction();
    return currentInterval;
}

// Same blend as the interval, but the default ranges rise with depth: draws of 6 and 10 seconds
// halfway down give 8.
float LavaErruption::DrawDuration() {
    const float a = engine::Random::Range(eruptionDurationsMin.x, eruptionDurationsMax.x);
    const float b = engine::Random::Range(eruptionDurationsMin.y, eruptionDurationsMax.y);
    return a + (b - a) * FloorFraction();
}

// The one list of timers that reset, cancel, pause, resume and disable go through; a new timer
// belongs here or it will outlive them.
void LavaErruption::ForTimers(const std::function<void(engine::Tween&)>& f) {
    f(warnSequence);
    f(eruptTween);
    f(finalDelay);
    f(soundEndDelay);
}

void LavaErruption::Reset() {
    if (auto* map = indicatorTilemap.Get()) map->ClearAllTiles();
    if (lavaMaterial) lavaMaterial->SetFloat(Alpha, 0);
    ForTimers([](engine::Tween& t) { t.Kill(); });
    for (const CellRef& r : lavaTiles)
        if (Cell* c = r.Get(LevelManager::LevelGrid)) c->isLava = false;
    lavaTiles.clear();
}

void LavaErruption::Start() {
    Reset();
    Init();
    if (buildupSound) lavaBuildup = AudioManager::CreateInstance(buildupSound->eventReference);
    if (eruptionSound) lavaErupt = AudioManager::CreateInstance(eruptionSound->eventReference);
}

// The first interval starts from zero here, so a floor never opens with an eruption. On other cave
// variants active stays as it was and Update does nothing beyond the overlay colour.
void LavaErruption::Init() {
    if (LevelManager::CaveVariant != LevelManager::CaveVariants::Lava) return;
    active = true;
    intervalTimer = 0;
    if (lavaMaterial) lavaMaterial->SetFloat(Alpha, 0);
    DrawInterval();
}

void LavaErruption::Update() {
    // The area's tile map shows the overlay's flashes and glow.
    if (auto* map = indicatorTilemap.Get(); map && lavaMaterial) map->color.a = lavaMaterial->GetFloat(Alpha);
    if (!active || paused) return;
    const float dt = engine::Time::deltaTime;
    intervalTimer += dt;
    const bool valid = LevelManager::CaveVariant == LevelManager::CaveVariants::Lava &&
                       LevelManager::LevelVariant != LevelManager::LevelVariants::Special;
    // The timer keeps running during an eruption and on special floors. An interval that ends
    // there is not lost: the warning starts on the first frame that all the conditions hold.
    if (intervalTimer >= currentInterval && !eruptTween.IsActive() && !IsWarning() && valid) {
        intervalTimer = 0;
        DrawInterval();
        StartWarning();
    }
    damageTimer -= dt;
    CheckDamage();
}

// The damage timer runs down off the lava too, so the first touch after a second away hurts at
// once. A position without a cell is ignored.
void LavaErruption::CheckDamage() {
    if (damageTimer > 0 || !playerPosition) return;
    const Cell* c = LevelManager::PositionToTile(playerPosition->Value());
    if (!c || !c->isLava) return;
    if (damagePlayer) damagePlayer->Raise();
    damageTimer = damageInterval;
}

void LavaErruption::StartWarning() {
    // Cells are chosen now but flagged only in Erupt, so the player can still cross them unhurt
    // during the flashes.
    SetLava();
    engine::Material* m = lavaMaterial.get();
    if (m) m->SetFloat(Alpha, 0);
    auto alpha = [m](float v) {
        if (m) m->SetFloat(Alpha, v);
    };
    warnSequence = engine::Tweens::NewSequence();
    for (int i = 0; i < warningFlashes; ++i) {
        // Each flash raises the pitch by an equal step: three flashes give 0, 0.33 and 0.67.
        const float pitch = warningFlashes > 0 ? static_cast<float>(i) / static_cast<float>(warningFlashes) : 0;
        warnSequence.AppendCallback([this, pitch] {
            if (!GameManager::Ingame) return;
            AudioManager::SetGlobalParameter("lava_warning_pitch", pitch);
            if (warningSound) warningSound->PlayOneShot();
        });
        warnSequence.Append(engine::Tweens::Float(0, warningAlpha, warningFadeInDuration, alpha).SetEase(warningFadeInEase));
        warnSequence.AppendInterval(warningFlashDuration);
        warnSequence.Append(engine::Tweens::Float(warningAlpha, 0, warningFadeOutDuration, alpha).SetEase(warningFadeOutEase));
        warnSequence.AppendInterval(warningDelay);
    }
    warnSequence.OnComplete([this] {
        // By default the flashes take 3 * (0.5 + 0.2 + 0.5 + 0.25) = 4.35 seconds, and this delay
        // adds 0.5. IsWarning checks both timers, so Update cannot start a second warning in
        // between.
        finalDelay = engine::Tweens::DelayedCall(warningEndDelay, [this] { Erupt(); }).SetLink(gameObject());
    });
    warnSequence.SetLink(gameObject());
    lavaBuildup.start();
    // Back to 0, since the end of the previous eruption left it at 1.
    AudioManager::SetGlobalParameter("lava_end", 0);
}

void LavaErruption::Erupt() {
    engine::Material* m = lavaMaterial.get();
    const float from = m ? m->GetFloat(Alpha) : 0;
    lavaErupt.start();
    for (const CellRef& r : lavaTiles)
        if (Cell* c = r.Get(LevelManager::LevelGrid)) c->isLava = true;
    const float d = DrawDuration();
    eruptionLength = d;
    // The shake splits the eruption into a steady part and a falloff: 8 seconds at 0.75 give 6 and
    // 2.
    if (PlayerCamera* cam = PlayerCamera::Instance())
        cam->ShakeCamera(eruptionShakeAmplitude, eruptionShakeFrequency, d * eruptionShakeFalloffPercent,
                         d - d * eruptionShakeFalloffPercent, true);
    // The eruption: the overlay's rise, then the lava stays for its length.
    auto seq = engine::Tweens::NewSequence();
    seq.Append(engine::Tweens::Float(from, 1, fadeInDuration, [m](float v) {
                   if (m) m->SetFloat(Alpha, v);
               }).SetEase(fadeInEase));
    // The rise counts as part of the eruption, so 8 seconds leave 7.75 here. The max keeps the
    // wait from going negative when the eruption is shorter than the fade.
    seq.AppendInterval(std::max(0.0f, d - fadeInDuration));
    seq.OnComplete([this] { EndEruption(); });
    seq.SetLink(gameObject());
    eruptTween = seq;
    soundEndDelay = engine::Tweens::DelayedCall(std::max(0.0f, d - eruptionSoundEndOffset),
                                                [] { AudioManager::SetGlobalParameter("lava_end", 1); })
                        .SetLink(gameObject());
}

void LavaErruption::EndEruption() {
    engine::Material* m = lavaMaterial.get();
    const float from = m ? m->GetFloat(Alpha) : 0;
    // The fade takes over eruptTween, so IsErupting stays true and no new warning starts until the
    // overlay is gone. The flags below are cleared at once, so the fading lava no longer hurts.
    eruptTween = engine::Tweens::Float(from, 0, fadeOutDuration, [m](float v) {
                     if (m) m->SetFloat(Alpha, v);
                 })
                     .SetEase(fadeOutEase)
                     .SetLink(gameObject());
    for (const CellRef& r : lavaTiles)
        if (Cell* c = r.Get(LevelManager::LevelGrid)) c->isLava = false;
    // Needed when an eruption is cancelled, because the delayed call that would have set this was
    // killed.
    AudioManager::SetGlobalParameter("lava_end", 1);
}

void LavaErruption::CancelEruption() {
    if (!active) return;
    // The timers must die before EndEruption runs: it starts a new fade in eruptTween, which a
    // later kill would cut off.
    ForTimers([](engine::Tween& t) { t.Kill(); });
    intervalTimer = 0;
    DrawInterval();
    if (PlayerCamera* cam = PlayerCamera::Instance()) cam->StopCameraShake();
    EndEruption();
    // Nothing of the cancelled eruption stays on the floor.
    if (auto* map = indicatorTilemap.Get()) map->ClearAllTiles();
    for (int x = 0; x < LevelManager::xLength; ++x)
        for (int y = 0; y < LevelManager::yLength; ++y) LevelManager::LevelGrid.At(x, y).isLava = false;
    lavaTiles.clear();
}

void LavaErruption::PauseEruption() {
    if (!active) return;
    paused = true;
    // The paused flag stops only the counters in Update; the tweens run on their own and have to
    // be paused one by one.
    ForTimers([](engine::Tween& t) {
        if (t.IsActive()) t.Pause();
    });
    if (PlayerCamera* cam = PlayerCamera::Instance()) cam->PauseCameraShake();
}

void LavaErruption::ResumeEruption() {
    if (!active) return;
    paused = false;
    ForTimers([](engine::Tween& t) {
        if (t.IsActive()) t.Play();
    });
    if (PlayerCamera* cam = PlayerCamera::Instance()) cam->ResumeCameraShake();
}

void LavaErruption::OnDisable() {
    ForTimers([](engine::Tween& t) { t.Kill(); });
    for (engine::EventInstance* i : {&lavaBuildup, &lavaErupt}) {
        i->stop(engine::StopMode::Immediate);
        // Clearing the handles after release keeps later calls from reaching a released instance.
        i->release();
        *i = {};
    }
}

void LavaErruption::MarkIndicator(const Cell& c) {
    auto* map = indicatorTilemap.Get();
    if (!map || !indicatorTile) return;
    const engine::Vector3 p = LevelManager::TileToPositionMap(c);
    // Floor, not a plain cast, keeps negative positions in the right tile: -0.5 becomes -1, where
    // a cast would give 0.
    map->SetTile({static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))}, indicatorTile);
}

void LavaErruption::SetLava() {
    // The old cells and marks go first because every GrowPatch call appends to the same list and
    // tile map.
    lavaTiles.clear();
    if (auto* map = indicatorTilemap.Get()) map->ClearAllTiles();
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) LevelManager::LevelGrid.At(x, y).isLava = false;
    for (int i = 0; i < lazyFillCounts; ++i) GrowPatch();
}

// Grows one patch breadth first from a random free floor cell beside an edge list entry's own
// position. The first cells always spread; after that each has a falling chance to pass the patch
// on.
void LavaErruption::GrowPatch() {
    const std::vector<Cell*>& edges = LevelManager::edgeTiles;
    if (edges.empty()) return;
    Cell* seed = nullptr;
    // Twenty draws at most, so a floor with few free cells costs a patch rather than an endless
    // search.
    for (int t = 0; t < 20 && !seed; ++t) {
        const int count = static_cast<int>(edges.size());
        Cell* c = edges[static_cast<size_t>(engine::Random::Range(0, std::max(1, count - 1)))];
        if (c && c->Type == Types::Floor && c->Tile == Tiles::Empty && !c->isSpecial && !c->isLava) seed = c;
    }
    if (!seed) return;
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    queued.assign(static_cast<size_t>(w * h), 0);
    queue.clear();
    queue.push_back(seed);
    queued[static_cast<size_t>(seed->y * w + seed->x)] = 1;
    // lavaTiles already holds the earlier patches; this marks where the new one begins for the
    // warning border below.
    const size_t first = lavaTiles.size();
    int n = 0;
    float chance = 1;
    // Walks by index because push_back may move the queue's storage while the loop runs.
    for (size_t head = 0; head < queue.size(); ++head) {
        Cell* c = queue[head];
        MarkIndicator(*c);
        lavaTiles.emplace_back(c, LevelManager::LevelGrid);
        ++n;
        chance *= lavaDecayRate;
        // With the defaults the first five cells always spread; the sixth does so with a chance of
        // 0.8^6, about 0.26. A cell that fails is still lava, it just adds no neighbours.
        if (n > lavaMinCount && !(engine::Random::value() < chance)) continue;
        static constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : kSides) {
            const int nx = c->x + s[0], ny = c->y + s[1];
            if (!LevelManager::IsInGrid(nx, ny) || queued[static_cast<size_t>(ny * w + nx)]) continue;
            Cell& next = LevelManager::LevelGrid.At(nx, ny);
            if (next.Type != Types::Floor || next.Tile != Tiles::Empty || next.isSpecial) continue;
            // Marked on entering the queue, not on leaving it, so two neighbours cannot both add
            // the same cell.
            queued[static_cast<size_t>(ny * w + nx)] = 1;
            queue.push_back(&next);
        }
    }
    // The warning reaches one cell further than the lava.
    for (size_t i = first; i < lavaTiles.size(); ++i) {
        const Cell* c = lavaTiles[i].Get(LevelManager::LevelGrid);
        // Diagonals count and the cell type is not checked, so a single lava cell gets a 3 by 3
        // block of marks, walls included.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if ((dx == 0 && dy == 0) || !LevelManager::IsInGrid(c->x + dx, c->y + dy)) continue;
                const Cell& b = LevelManager::LevelGrid.At(c->x + dx, c->y + dy);
                if (!b.isLava) MarkIndicator(b);
            }
    }
}

void LavaErruption::SetLavaPerlin() {
    auto* map = indicatorTilemap.Get();
    if (map) map->ClearAllTiles();
    const float ox = engine::Random::Range(0.0f, 10000.0f);
    const float oy = engine::Random::Range(0.0f, 10000.0f);
    for (int x = 0; x < LevelManager::xLength; ++x)
        for (int y = 0; y < LevelManager::yLength; ++y)
            if (engine::Random::PerlinNoise(ox + perlinScale * static_cast<float>(x), oy + perlinScale * static_cast<float>(y)) >
                lavaThreshold)
                MarkIndicator(LevelManager::LevelGrid.At(x, y));
}

}  // namespace game
