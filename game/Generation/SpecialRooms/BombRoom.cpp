/*
 * Runs the bomb room's countdown and decides whether the room is cleared or failed. Init marks
 * random cells to receive bombs, and the bombs add their cells to the static list when they arm.
 * Update opens the exit when that list is empty; otherwise it lowers the timer, and
 * UpdateTimerText calls FailRoom when time is up. The completed and failed flags each stop the
 * countdown for good until the next Init. Because the list is static and outlives a single room,
 * Init has to empty it.
 */
#include "game/Generation/SpecialRooms/BombRoom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioManager.h"
#include "game/Enemy/Enemy.h"
#include "game/Events/GameEvent.h"
#include "game/Managers/LevelManager.h"
#include "game/Variables/BoolVariable.h"

namespace game {

BombRoom::Statics BombRoom::statics{};

QUELMIRE_STATIC_RESET(BombRoom) { BombRoom::ResetStatics(); }

bool BombRoom::Contains(const CellRef& cell) {
    // The generation is compared as well, so equal coordinates from another generation count as a
    // different cell.
    for (const CellRef& c : statics.BombTiles)
        if (c.x == cell.x && c.y == cell.y && c.generation == cell.generation) return true;
    return false;
}

void BombRoom::Add(const CellRef& cell) {
    if (!Contains(cell)) statics.BombTiles.push_back(cell);
}

void BombRoom::Remove(const Cell* cell) {
    // Entries that no longer resolve yield null, so a null argument would otherwise match and
    // erase them.
    if (!cell) return;
    auto& v = statics.BombTiles;
    v.erase(std::remove_if(v.begin(), v.end(), [cell](const CellRef& c) { return c.Get(LevelManager::LevelGrid) == cell; }),
            v.end());
}

engine::Color BombRoom::Evaluate(const std::vector<engine::Color>& gradient, float t) {
    if (gradient.empty()) return engine::Color::white();
    if (gradient.size() == 1) return gradient.front();
    // Scales t to the gaps between colours: with 3 colours, 0.75 becomes 1.5, so i is 1, f is 0.5
    // and the result lies halfway between the second and third.
    t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(gradient.size() - 1);
    // At t = 1 the index would be the last colour; the cap keeps i + 1 in range and f becomes 1.
    const size_t i = std::min(static_cast<size_t>(t), gradient.size() - 2);
    const float f = t - static_cast<float>(i);
    const engine::Color& a = gradient[i];
    const engine::Color& b = gradient[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

void BombRoom::Init() {
    statics.BombTiles.clear();
    for (int i = 0; i < maxBombCount; ++i) {
        Cell* c = LevelManager::GetRandomEnvironment();
        if (!c) {
            // Without a free cell the target shrinks and the step is undone, so the loop still
            // ends: with 3 wanted and 2 placed, the count drops to 2 and the loop stops there. The
            // count label then shows the lowered total.
            --maxBombCount;
            --i;
            continue;
        }
        c->overwriteObject = bombObject;
        c->doOverwrite = true;
    }
    timer = static_cast<float>(maxDuration);
    UpdateTimerText(timer, false);
    UpdateCountText(BombCount(), false);
    completed = false;
    init = true;
    statics.init2 = false;
    failed = false;
    floorStarted = false;
    if (hideTargetIndicator) hideTargetIndicator->SetValue(true);
    // Takes over a freeze that is already in force; ToggleFreeze handles later changes.
    if (Enemy::GlobalEnemiesFrozen) paused = true;
}

void BombRoom::Setup() {
    SpecialRoomPrefab::Setup();
    floorStarted = true;
}

void BombRoom::Update() {
    // This check comes before the pause test below, so bombs broken during a freeze still clear
    // the room.
    if ((statics.init2 || floorStarted) && !completed && !failed) {
        UpdateCountText(BombCount(), false);
        if (statics.BombTiles.empty()) {
            if (onExitOpen) onExitOpen->Raise();
            completed = true;
            for (engine::Text* label : {bombTimerText, bombCountText})
                if (label) label->color.a = 0.33f;
            if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
        }
    }
    if (completed || !init || paused || failed) return;
    timer -= engine::Time::deltaTime;
    // Progress grows as the timer falls: with 30 seconds in all and 12 left it is 0.6. A duration
    // of zero counts as fully elapsed and avoids the division.
    const float progress = maxDuration > 0 ? std::clamp(1 - timer / static_cast<float>(maxDuration), 0.0f, 1.0f) : 1.0f;
    AudioManager::SetGlobalParameter("bomb_progress", progress);
    UpdateTimerText(timer, true);
}

void BombRoom::Punch(engine::Text* label) {
    if (!label) return;
    engine::Tween& t = label == bombTimerText ? timerPunch : countPunch;
    // Finishing the running punch first brings the label back to its normal scale, so the new one
    // does not build on a half-finished size.
    if (t.IsActive()) t.Complete();
    t = engine::Tweens::PunchScale(label->transform(), {2, 2, 2}, 0.2f, 1, 1);
}

void BombRoom::UpdateTimerText(float time, bool anim) {
    // Rounding up keeps 1 on display until time is really out: 0.2 gives 1, and 0 or slightly less
    // gives 0. The early return below limits the rest to changes of the shown second.
    const int s = static_cast<int>(std::ceil(time));
    if (s == prevSec) return;
    prevSec = s;
    if (bombTimerText) {
        bombTimerText->text = engine::Localization::Format(timerText, {std::to_string(s)});
        // The label's own alpha is kept, so the gradient changes only its colour.
        const float a = bombTimerText->color.a;
        bombTimerText->color = Evaluate(progressGradient, maxDuration > 0 ? 1 - time / static_cast<float>(maxDuration) : 1);
        bombTimerText->color.a = a;
    }
    if (anim) Punch(bombTimerText);
    // Integer division: a duration of 30 or 31 raises the event when 15 is shown.
    if (s == maxDuration / 2 && onBombHalf) onBombHalf->Raise();
    if (timer <= 0 && init) FailRoom();
}

void BombRoom::UpdateCountText(int count, bool anim) {
    if (bombCountText) {
        bombCountText->text = engine::Localization::Format(countText, {std::to_string(count), std::to_string(maxBombCount)});
        const float a = bombCountText->color.a;
        const float t = maxBombCount > 0 ? static_cast<float>(count) / static_cast<float>(maxBombCount) : 0.0f;
        bombCountText->color = Evaluate(progressGradient, t);
        bombCountText->color.a = a;
    }
    if (anim) Punch(bombCountText);
}

void BombRoom::FailRoom() {
    if (failed) return;
    failed = true;
    if (onBombFail) onBombFail->Raise();
    // The end of the game follows after endGameDelay, and the failed flag above keeps it from
    // being scheduled twice.
    Invoke("EndGame", endGameDelay, [this] { EndGame(); });
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
}

void BombRoom::EndGame() {
    if (gameEnd) gameEnd->Raise();
}

void BombRoom::OnBombDestroyed(TileDestroyedData data) {
    // Removing a cell that is already off the list changes nothing, so this works before or after
    // the bomb's own DestroyBomb.
    Remove(data.cell);
    UpdateCountText(BombCount(), true);
}

}  // namespace game
