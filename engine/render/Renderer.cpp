/*
 * Manages a renderer's materials, lists it with the render system while it is enabled, and works
 * out the colours and ground sizes of sprites and meshes. Colours come from sharedMaterial, which
 * material() swaps for a private copy on first use and SetSharedMaterials turns back into a shared
 * one.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

Material& Renderer::material() {
    if (!ownsMaterial || !sharedMaterial) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : Material::Create();
        ownsMaterial = true;
    }
    return *sharedMaterial;
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    if (sharedMaterial) out.push_back(sharedMaterial);
    if (extraMaterials) out.insert(out.end(), extraMaterials->begin(), extraMaterials->end());
    return out;
}

// The first material goes to sharedMaterial and the rest to extraMaterials, which is allocated
// only for two or more.
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    ownsMaterial = false;
    extraMaterials.reset();
    if (materials.empty()) {
        sharedMaterial = nullptr;
        return;
    }
    sharedMaterial = std::move(materials.front());
    if (materials.size() > 1)
        extraMaterials = std::make_unique<std::vector<std::shared_ptr<Material>>>(
            std::make_move_iterator(materials.begin() + 1), std::make_move_iterator(materials.end()));
}

void Renderer::OnEnable() { RenderSystem::Get().Add(this); }

void Renderer::OnDisable() {
    // Find gives null during shut-down, when there is no list to leave.
    if (auto* s = RenderSystem::Find()) s->Remove(this);
}

Color SpriteRenderer::FinalColor() const {
    Color m = sharedMaterial ? sharedMaterial->color() : Color::white();
    return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

Vector2 SpriteRenderer::WorldCenter() const {
    Vector3 p = transform()->position();
    return {p.x, p.z};
}

Vector2 SpriteRenderer::WorldSize() const {
    Vector3 s = transform()->lossyScale();
    // A negative scale mirrors, so its sign is dropped to keep the size from going negative.
    return {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

// "_Color" wins over "_BaseColor"; a mesh with neither gets a fixed dull brown.
Color MeshRenderer::FinalColor() const {
    if (sharedMaterial && sharedMaterial->HasColor("_Color")) return sharedMaterial->color();
    if (sharedMaterial && sharedMaterial->HasColor("_BaseColor")) return sharedMaterial->GetColor("_BaseColor");
    return {0.45f, 0.42f, 0.4f, 1};
}

}  // namespace engine
