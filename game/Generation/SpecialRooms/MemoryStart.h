#pragma once
// A start pedestal: a usable tile with a colour.
#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Tiles/TileInteractable.h"

namespace game {

class MemoryStart : public engine::Behaviour {
public:
    engine::Handle<engine::Renderer> meshRenderer;
    engine::Handle<TileInteractable> interactable;
    engine::Color startColor{1, 1, 1, 1};

    void ToggleInteractable(bool value) {
        if (auto* i = interactable.Get()) i->Interactable = value;
    }
};

}  // namespace game
