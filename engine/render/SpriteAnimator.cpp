/*
 * Steps through a sprite list over time and writes the current frame into a SpriteRenderer. Play
 * and PlayOnce calls that have an animation to start end in Begin, which sets the playback state
 * and shows a frame at once through Apply; Update then feeds elapsed time to Advance, which moves
 * the frame index. Apply picks the frame list by direction, so the list can change in
 * mid-animation while clock and frame carry on.
 */
#include "engine/render/SpriteAnimator.h"

#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

void SpriteAnimation::Describe(FieldVisitor& v) {
    v.Field("fps", fps);
    v.Field("loop", loop);
    v.Field("frames", frames);
    v.Field("up", up);
    v.Field("down", down);
    v.Field("left", left);
    v.Field("right", right);
    v.Field("mirrorLeft", mirrorLeft);
}

QUELMIRE_REGISTER_ASSET(SpriteAnimation)

const std::vector<Sprite>& SpriteAnimation::FramesFor(Vector2 d, bool& flip) const {
    flip = false;
    if (!IsDirectional()) return frames;
    const std::vector<Sprite>* pick = &down;
    // The larger axis wins and a tie goes to the horizontal: (1, 1) gives right, (0.5, -1) gives
    // down.
    if (std::fabs(d.x) >= std::fabs(d.y) && d.x != 0) {
        if (d.x > 0) pick = &right;
        else if (mirrorLeft || left.empty()) { pick = &right; flip = true; }
        else pick = &left;
    } else if (d.y > 0) {
        pick = &up;
    }
    // A missing direction falls back to any that has frames.
    if (pick->empty()) {
        // The flip belonged to the empty right list, so substitute frames are drawn unmirrored.
        flip = false;
        for (auto* l : {&down, &right, &up, &left, &frames})
            if (!l->empty()) return *l;
    }
    return *pick;
}

// The first slot that matches wins, by full name or by the part after its last slash; null when
// none does.
SpriteAnimation* SpriteAnimator::Find(const std::string& animationName) const {
    // "Player/Walk" answers to "Walk" too: asset names are global, slot names are not.
    for (auto* a : animations) {
        if (!a) continue;
        if (a->name == animationName) return a;
        auto slash = a->name.rfind('/');
        if (slash != std::string::npos && a->name.compare(slash + 1, std::string::npos, animationName) == 0) return a;
    }
    return nullptr;
}

const std::string& SpriteAnimator::currentName() const {
    static const std::string none;
    return currentAnimation ? currentAnimation->name : none;
}

// With fromStart false and the same animation, clock and frame are kept, so repeated calls do not
// restart it. The frame rate is set again here, which drops any SetFrameRate value, and a null
// animation ends playback.
void SpriteAnimator::Begin(SpriteAnimation* a, bool fromStart) {
    if (a != currentAnimation || fromStart || !playing) {
        if (a != currentAnimation || fromStart) {
            clock = 0;
            frame = 0;
        }
    }
    currentAnimation = a;
    frameRate = a ? a->fps : 12;
    playing = a != nullptr;
    paused = false;
    Apply();
}

void SpriteAnimator::Play() {
    SpriteAnimation* a = animations.empty() ? nullptr : animations[0];
    once = false;
    endCallback = nullptr;
    Begin(a, true);
}

bool SpriteAnimator::Play(const std::string& animationName, bool fromStart) {
    SpriteAnimation* a = Find(animationName);
    if (!a) return false;
    Play(a, fromStart);
    return true;
}

void SpriteAnimator::Play(SpriteAnimation* a, bool fromStart) {
    once = false;
    endCallback = nullptr;
    Begin(a, fromStart);
}

void SpriteAnimator::PlayOnce(SpriteAnimation* a, std::function<void()> onEnd) {
    once = true;
    endCallback = std::move(onEnd);
    Begin(a, true);
}

bool SpriteAnimator::PlayOnce(const std::string& animationName, std::function<void()> onEnd) {
    SpriteAnimation* a = Find(animationName);
    if (!a) return false;
    PlayOnce(a, std::move(onEnd));
    return true;
}

// Drops the end callback without calling it; the sprite stays on the frame last shown.
void SpriteAnimator::Stop() {
    playing = false;
    paused = false;
    once = false;
    endCallback = nullptr;
}

void SpriteAnimator::SetDirection(Vector2 d) {
    if (d.x == 0 && d.y == 0) return;
    dir = d;
    Apply();
}

void SpriteAnimator::Apply() {
    if (!currentAnimation) return;
    if (!target) target = gameObject()->GetComponent<SpriteRenderer>();
    SpriteRenderer* r = target.Get();
    if (!r) return;
    bool flip = false;
    const auto& frames = currentAnimation->FramesFor(dir, flip);
    if (frames.empty()) return;
    int n = static_cast<int>(frames.size());
    // A direction change can select a shorter list: frame 5 with a 4-frame list shows index 3.
    int i = frame < 0 ? 0 : (frame >= n ? n - 1 : frame);
    r->sprite = frames[static_cast<size_t>(i)];
    // Two mirrors cancel: a flipped direction with flipX set is drawn unflipped.
    r->flipX = flip != flipX;
}

void SpriteAnimator::Advance(float dt) {
    if (!playing || paused || !currentAnimation || dt <= 0 || frameRate <= 0) return;
    bool flip = false;
    int n = static_cast<int>(currentAnimation->FramesFor(dir, flip).size());
    if (n <= 0) n = 1;
    clock += dt;
    float frameTime = 1.0f / frameRate;
    // A long step can cross several frames: from a zero clock at 10 fps, a dt of 0.25 advances two
    // and leaves about 0.05.
    while (clock >= frameTime && playing) {
        clock -= frameTime;
        if (frame + 1 < n) {
            ++frame;
            continue;
        }
        // End of a cycle.
        if (once || !currentAnimation->loop) {
            playing = false;
            once = false;
            // Moved out before the call because the callback may start a new PlayOnce, which sets
            // endCallback again.
            auto cb = std::move(endCallback);
            endCallback = nullptr;
            Apply();
            if (cb) cb();
            return;
        }
        frame = 0;
        SpriteAnimation* before = currentAnimation;
        onCycleEnd.Invoke(before);
        if (currentAnimation != before) return;  // the handler switched animation
    }
    Apply();
}

void SpriteAnimator::Start() {
    if (playOnStart && !playing && !animations.empty()) Play();
}

void SpriteAnimator::Update() { Advance(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace engine
