#pragma once
// A counter label of an integer variable, with a signed change text that
// sums every change of one frame and keeps adding while it shows.
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class IntVariable;

class VariableDisplay : public engine::Behaviour {
public:
    engine::Text* text = nullptr;
    IntVariable* var = nullptr;
    bool formatNumber = true;
    engine::Text* updateText = nullptr;
    float updateTextTime = 1;
    float updateTextFadeInTime = 1;
    float updateTextFadeOutTime = 1;
    float updateTextScale = 2;
    engine::Color greenColor{0.35f, 0.9f, 0.35f, 1};
    engine::Color redColor{0.95f, 0.3f, 0.25f, 1};

    bool UseUpdateText() const { return updateText != nullptr; }
    bool Running() const { return running; }

    void SetText();
    void SetUpdateText(int update);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

protected:
    // The set-up before the first frame.
    virtual void Setup();
    std::string Format(int value) const;

    engine::RectTransform* rect = nullptr;
    int startValue = 0;
    bool init = false;
    engine::Tween rebuildTween;
    int pendingUpdate = 0;
    bool hasPending = false;
    bool updateQueued = false;
    engine::Sequence updateTween;
    engine::Tween updatePunch;
    bool running = false;
    int lastValue = 0;

private:
    void Queue(int amount);
    engine::Routine ShowNextFrame();
    engine::Routine InitNextFrame();
};

}  // namespace game
