#pragma once
// Plays a cutscene timeline on game time: runs each operation when its time
// comes and sets the black and white images' alpha from their keys.
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
}

namespace game {

class CutsceneTimeline;

class CutscenePlayer : public engine::Behaviour {
public:
    const CutsceneTimeline* timeline = nullptr;
    engine::Handle<engine::Image> black, white;
    // Configured response: the cutscene's operation by name.
    std::function<void(const std::string&)> onOperation;

    float Time() const { return time; }
    bool Playing() const { return playing; }
    // Stops running operations (a skip); the images keep their alpha.
    void Stop() { playing = false; }

    void Start() override;
    void Update() override;

private:
    void Apply();
    float time = 0;
    size_t next = 0;
    bool playing = true;
};

}  // namespace game
