/*
 * Advances a clock by the frame time, sets both overlay alphas from it, then fires due operations
 * in list order. The index only moves forward, so an operation runs at most once, yet a long frame
 * can run several: a step from 0.9 to 1.2 fires those at 1.0 and 1.1.
 */
#include "game/Cutscenes/CutscenePlayer.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/Cutscenes/CutsceneTimeline.h"

namespace game {

// Applies time 0 at once, before the clock first moves.
void CutscenePlayer::Start() { Apply(); }

void CutscenePlayer::Update() {
    if (!playing || !timeline) return;
    time += engine::Time::deltaTime;
    Apply();
}

void CutscenePlayer::Apply() {
    if (!timeline) return;
    auto setAlpha = [](engine::Image* image, float alpha) {
        if (image) image->color.a = alpha;
    };
    setAlpha(black.Get(), CutsceneTimeline::AlphaAt(timeline->black, time, black ? black->color.a : 0));
    setAlpha(white.Get(), CutsceneTimeline::AlphaAt(timeline->white, time, white ? white->color.a : 0));
    // An operation may leave the scene or skip: read the state again each time.
    while (playing && next < timeline->operations.size() && timeline->operations[next].time <= time) {
        const std::string& op = timeline->operations[next++].operation;
        if (onOperation) onOperation(op);
    }
}

}  // namespace game
