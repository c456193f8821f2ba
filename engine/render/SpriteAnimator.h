#pragma once
// Flip-book animation of a sibling SpriteRenderer. An animation is a list of
// sprite frames, or a four-direction set (up, down, left, right; left may
// mirror right). The animator holds replaceable slots; slot 0 is the default.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {

class SpriteRenderer;

class SpriteAnimation : public DataAsset {
    QUELMIRE_ASSET(SpriteAnimation)
public:
    float fps = 12;
    bool loop = true;
    std::vector<Sprite> frames;  // used when no direction has frames
    std::vector<Sprite> up, down, left, right;
    bool mirrorLeft = false;     // left plays `right` flipped

    bool IsDirectional() const { return !up.empty() || !down.empty() || !left.empty() || !right.empty(); }
    // Frames for a direction ((0, 0) keeps the last one); `flip` says mirror.
    const std::vector<Sprite>& FramesFor(Vector2 direction, bool& flip) const;

    void Describe(FieldVisitor& v) override;
};

class SpriteAnimator : public Behaviour {
public:
    std::vector<SpriteAnimation*> animations;   // slots; [0] is the default
    Handle<SpriteRenderer> target;              // default: on the same object
    bool playOnStart = true;
    bool flipX = false;                         // mirrors every frame
    bool useUnscaledTime = false;

    // Plays the default animation from its first frame.
    void Play();
    // Plays a slot's animation by name (or any animation) looping.
    bool Play(const std::string& animationName, bool fromStart = true);
    void Play(SpriteAnimation* animation, bool fromStart = true);
    // One cycle, then `onEnd` (and the animator holds the last frame).
    void PlayOnce(SpriteAnimation* animation, std::function<void()> onEnd = {});
    bool PlayOnce(const std::string& animationName, std::function<void()> onEnd = {});
    void Stop();
    void Pause() { if (playing) paused = true; }
    void Resume() { paused = false; }
    bool isPlaying() const { return playing && !paused; }
    bool isPaused() const { return playing && paused; }
    bool isStopped() const { return !playing; }

    void SetDirection(Vector2 direction);
    Vector2 direction() const { return dir; }
    // Frame rate of the animation playing now (until the next Play).
    void SetFrameRate(float fps) { frameRate = fps; }
    float GetFrameRate() const { return frameRate; }
    SpriteAnimation* current() const { return currentAnimation; }
    const std::string& currentName() const;
    int frameIndex() const { return frame; }

    // Raised at the end of every cycle of a looping animation.
    Event<SpriteAnimation*> onCycleEnd;

    SpriteAnimation* Find(const std::string& animationName) const;
    // Advances by `dt` seconds; Update calls it.
    void Advance(float dt);

    void Start() override;
    void Update() override;

private:
    void Begin(SpriteAnimation* a, bool fromStart);
    void Apply();
    SpriteAnimation* currentAnimation = nullptr;
    std::function<void()> endCallback;
    bool once = false;
    bool playing = false;
    bool paused = false;
    float frameRate = 12;
    float clock = 0;
    int frame = 0;
    Vector2 dir{0, -1};
};

}  // namespace engine
