#pragma once
// Hold to confirm: a bar fills while the input is held and drains when let
// go; full, it fires its response.
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace game {

class BoolVariable;

class InputHold : public engine::Behaviour {
public:
    BoolVariable* inputActive = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Image* progressBar = nullptr;
    float holdDuration = 1;
    float fadeInDuration = 0.25f;
    bool disableOnTrigger = false;
    std::function<void()> TriggerEvent;

    float holdTime = 0;
    bool disabled = false;
    bool HasCanvasGroup() const { return canvasGroup != nullptr; }
    // Full at once when there is no time to hold for.
    float Progress() const;

    void Trigger();
    void Start() override;
    void Update() override;

private:
    engine::Tween fade;
};

}  // namespace game
