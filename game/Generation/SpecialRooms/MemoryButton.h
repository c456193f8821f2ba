#pragma once
// A button of the memory room (also the start buttons of the memory and
// ambush rooms): glows and can be used only while enabled.
#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace game {

class TileInteractable;

class MemoryButton : public engine::Behaviour {
public:
    static constexpr const char* EmissionGlow = "_EmissionGlow";

    engine::Handle<engine::Renderer> meshRenderer;
    engine::Handle<TileInteractable> interactable;
    engine::Color buttonColor{1, 1, 1, 1};
    float emissiveIntensity = 1;

    void Enable();
    void Disable();
    void Setup() { Disable(); }
    bool IsEnabled() const;
};

}  // namespace game
