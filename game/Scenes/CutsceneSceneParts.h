#pragma once
// What the three cutscene scenes share: the black and white full-screen
// images on top, the timeline's player, and the skip button and cancel key.
#include <functional>

namespace engine {
class Button;
class Image;
class Transform;
}  // namespace engine

namespace game {

class CutscenePlayer;
class CutsceneTimeline;

class CutsceneSceneParts {
public:
    struct Frame {
        engine::Image* black = nullptr;
        engine::Image* white = nullptr;
        CutscenePlayer* player = nullptr;
        engine::Button* skip = nullptr;
    };
    static Frame Build(engine::Transform* canvas, const CutsceneTimeline* timeline);
    // The skip button and the cancel key stop the timeline, then `skip`.
    static void OnSkip(const Frame& frame, std::function<void()> skip);
};

}  // namespace game
