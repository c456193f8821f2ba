#pragma once
// Floating text over the cave (crits, strikes, chains, scores): rises by
// `offset` over `duration`, fades in and out, then destroys itself.
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

class TextPopup : public engine::Behaviour {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Text> text;
    float duration = 0.5f;
    float fadeInTime = 0.05f;
    float fadeOutTime = 0.2f;
    float offset = 2;
    float endPos = 0;

    void Setup(const std::string& value, engine::Color colour);

    void Awake() override;
    void Start() override;
};

}  // namespace game
