#pragma once
// One on-screen control prompt: hidden prompts are invisible and take no
// room in their layout.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace game {

class OnscreenPrompt : public engine::Behaviour {
public:
    engine::Handle<engine::LayoutElement> layoutElement;  // optional
    engine::Handle<engine::CanvasGroup> canvasGroup;      // optional

    void TogglePrompt(bool on);
};

}  // namespace game
