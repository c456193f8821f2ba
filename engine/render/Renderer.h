#pragma once
// Base of everything drawn in the world. A renderer is listed with the render
// system while it is enabled and active, and the backend draws the listed ones.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Renderer : public Behaviour {
public:
    // Tinted by the cave's light map ("_LightMap" / "_RoomSize") when set.
    // The flags come first, in the behaviour's tail; the rest is ordered to
    // leave no holes (a cave draws hundreds of sprites).
    bool lit = false;

private:
    bool ownsMaterial = false;

public:
    // Shared by default; assigning shares.
    std::shared_ptr<Material> sharedMaterial;
    // This renderer's own material: on first use a copy of the shared one
    // (or a fresh "Sprite" material) that replaces it for this renderer only.
    Material& material();
    // Every material the renderer is drawn with, the shared one first; the
    // backends draw the first, the rest are state for the game to read.
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    // Replaces them all (an empty list leaves the renderer on the default look).
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // Lower draws first; ties by height (y), then far (high z) before near.
    int sortingOrder = 0;
    // Bit mask read by render features (the hover outline sets a bit).
    uint32_t renderingLayerMask = 1;
    bool isVisible() const { return isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::unique_ptr<std::vector<std::shared_ptr<Material>>> extraMaterials;  // made when given
    int renderSlot = -1;  // place in the render system's list, -1 when not listed
};

}  // namespace engine
