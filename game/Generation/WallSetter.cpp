/*
 * Dresses a pooled wall object and runs its life from Init to DisableObject. Init resets the state
 * and chooses either tinted normal meshes or a special piece parented under the wall;
 * SetDestructible must come after it to make the wall breakable. A hit then turns the collider
 * into a trigger, opens the cell and asks for a navigation rebuild, and the first entry raises the
 * secret room event. Walls of one colour share a material through a file-wide list, so tinting
 * goes through SetColour.
 */
#include "game/Generation/WallSetter.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Events/GameEvent.h"
#include "game/Generation/CellSync.h"
#include "game/Managers/LevelManager.h"
#include "game/Misc/Utility.h"
#include "game/Templates/TemplateRegistry.h"

namespace game {

namespace {
// One material per wall colour, alive while a wall wears it: a cave paints its
// walls in a handful of colours, and nothing else writes to a wall's material.
struct WallLook {
    engine::Color colour;
    std::weak_ptr<engine::Material> material;
};
std::vector<WallLook>& WallLooks() {
    static std::vector<WallLook> looks;
    return looks;
}
// Expired entries lock to null, so a null material would match them; the caller has to rule out
// null first, as SetColour does.
bool IsWallLook(const std::shared_ptr<engine::Material>& m) {
    for (const WallLook& l : WallLooks())
        if (l.material.lock() == m) return true;
    return false;
}
std::shared_ptr<engine::Material> WallLookFor(engine::Color colour) {
    auto& looks = WallLooks();
    // Dead entries go first, so a colour match below yields a live material and the list doesn't
    // keep colours no longer worn.
    std::erase_if(looks, [](const WallLook& l) { return l.material.expired(); });
    for (const WallLook& l : looks)
        if (l.colour == colour) return l.material.lock();
    auto m = engine::Material::Create();
    m->SetColor("_Color", colour);
    looks.push_back({colour, m});
    return m;
}
}  // namespace

// A shared look is swapped for another one rather than recoloured, because writing its colour
// would repaint every wall wearing it.
void WallSetter::SetColour(engine::MeshRenderer& renderer, engine::Color colour) {
    // A wall given a material of its own (by anyone else) keeps it and is tinted in place.
    if (!renderer.sharedMaterial || IsWallLook(renderer.sharedMaterial)) renderer.sharedMaterial = WallLookFor(colour);
    else renderer.material().SetColor("_Color", colour);
}

// Clears the destructible flag and puts the layer back to Walls, so calling it after
// SetDestructible would undo that call.
void WallSetter::Init(bool canBeSpecial, const CaveDataScriptableObject& caveData) {
    disabled = false;
    if (!wallRenderer) wallRenderer = GetComponent<WallRenderers>();
    if (col) {
        col->SetEnabled(true);
        col->isTrigger = false;
    }
    gameObject()->layer = engine::Layers::Walls;
    // Must come before the new look is chosen. Otherwise a reused wall would still hold the old
    // piece's renderer data, and SetSpecialWall would back that up as the wall's own.
    DropSpecialWall();
    destructible = false;
    entered = false;
    // The draw is taken even when canBeSpecial is false, so that flag doesn't shift the random
    // sequence at this point. With specialChance 0.25, a draw of 0.2 allows a special wall and
    // 0.25 gives a normal one.
    const float r = engine::Random::value();
    if (!canBeSpecial || r >= caveData.specialChance) SetNormalWall(caveData.normalWalls);
    else SetSpecialWall(caveData.specialWalls);
}

void WallSetter::SetNormalWall(const std::vector<NormalWalls>& normalWalls) {
    for (auto& handle : normalMeshes) {
        engine::MeshRenderer* renderer = handle.Get();
        if (!renderer) continue;
        renderer->SetEnabled(true);
        // Each mesh makes its own pick, so one wall can mix colours. A null pick leaves the mesh
        // shown in the colour it had.
        const NormalWalls* pick = Utility<NormalWalls, const NormalWalls*>::GetRandomWeightedObj(
            normalWalls, [](const NormalWalls& w) { return w.weight; }, [](const NormalWalls& w) { return &w; });
        if (pick) SetColour(*renderer, pick->material);
    }
}

void WallSetter::SetSpecialWall(const std::vector<SpecialWalls>& specialWalls) {
    const engine::Vector3 forward = transform()->forward();
    const engine::Vector3 up = LevelManager::UpDirectionVector3();
    const Cell* cell = LevelManager::PositionToTile(transform()->position());
    // Checks the four orthogonal neighbours. With no cell under the wall the answer is no torch.
    auto torchBeside = [cell] {
        if (!cell) return false;
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : d) {
            const Cell* n = LevelManager::LevelGrid.Get(cell->x + s[0], cell->y + s[1]);
            if (n && n->Tile == Cell::Tiles::Torch) return true;
        }
        return false;
    };
    const SpecialWalls* pick = nullptr;
    // An entry is drawn again if it may not face up on a wall that does, or may not stand beside a
    // torch that is there. The 25th pick skips both tests, so the loop ends even when no entry
    // fits.
    for (int attempt = 1; attempt <= 25; ++attempt) {
        pick = Utility<SpecialWalls, const SpecialWalls*>::GetRandomWeightedObj(
            specialWalls, [](const SpecialWalls& w) { return w.weight; }, [](const SpecialWalls& w) { return &w; });
        if (!pick || attempt == 25) break;
        // The tolerance is on the squared length, so directions less than 0.00001 apart count as
        // equal.
        const bool facesUp = (forward - up).sqrMagnitude() < 1e-10f;
        if (!pick->canFaceUp && facesUp) continue;
        if (!pick->allowTorches && torchBeside()) continue;
        break;
    }
    if (!pick) return;
    const engine::Template* tmpl = TemplateRegistry::Find(pick->gameObject);
    if (!tmpl) return;
    const TemplateRegistry::Own own = TemplateRegistry::OwnTransform(tmpl);
    // The template's own position is added along the world axes and isn't turned by the wall's
    // rotation, while its own rotation is applied on top of the wall's.
    engine::GameObject* piece = engine::World::Get().Instantiate(*tmpl, transform()->position() + own.position,
                                                                 transform()->rotation() * own.rotation);
    if (!piece) return;
    piece->transform()->SetParent(transform(), true);
    specialWall = piece;
    if (wallRenderer) {
        if (auto* pieceRenderers = piece->GetComponent<WallRenderers>()) {
            // The wall's data is saved before it is overwritten, so that DropSpecialWall can put
            // it back. The piece's component is then destroyed, leaving the wall's component in
            // charge of the piece's renderers.
            backupWallRendererData = wallRenderer->data;
            wallRenderer->data = pieceRenderers->data;
            engine::Destroy(pieceRenderers);
        } else {
            engine::Log::Warning("Special wall '" + pick->gameObject +
                                 "' has no wall renderers; the wall keeps its own list");
        }
    }
    for (auto& handle : normalMeshes)
        if (auto* renderer = handle.Get()) renderer->SetEnabled(false);
}

// Recolours the normal meshes without enabling them, so the cracked colour doesn't show on a wall
// whose meshes a special piece has hidden.
void WallSetter::SetDestructible(engine::Color crackedMaterial) {
    destructible = true;
    for (auto& handle : normalMeshes)
        if (auto* renderer = handle.Get()) SetColour(*renderer, crackedMaterial);
    gameObject()->layer = engine::Layers::Destructible;
}

// The trigger flag doubles as the broken state: once OnDamage sets it, this returns false and
// later hits do nothing.
bool WallSetter::CanBeDamaged() { return destructible && col && !col->isTrigger; }

void WallSetter::OnDamage(float) {
    if (!CanBeDamaged()) return;
    // The collider stays enabled as a trigger, which is what lets OnTriggerEnter notice something
    // passing through the gap.
    col->isTrigger = true;
    if (Cell* cell = LevelManager::PositionToTile(transform()->position())) {
        cell->Type = Cell::Types::Floor;
        // Only this wall's own binding is cleared; another collider bound to the cell stays. This
        // and the type change come before RefreshCell, so the refresh runs on the opened cell.
        if (engine::Physics::HasStaticGrid() && engine::Physics::CellCollider(cell->x, cell->y) == col.Get())
            engine::Physics::BindCellCollider(cell->x, cell->y, nullptr);
        CellSync::RefreshCell(cell->x, cell->y);
    }
    for (auto& handle : normalMeshes)
        if (auto* renderer = handle.Get()) renderer->SetEnabled(false);
    // The rubble may be shared by every wall: brought here and emitted at once.
    if (auto* rubble = destructionParticles.Get()) {
        rubble->transform()->SetPosition(transform()->position());
        rubble->Emit(rubble->emission.burstCount);
    }
    // Comes last, when the cell is already floor and the collider a trigger. The callback may be
    // empty.
    if (requestNavMeshUpdate) requestNavMeshUpdate();
}

void WallSetter::OnTriggerEnter(engine::Collider*) {
    if (!destructible || entered) return;
    if (onEnterSecretRoom) onEnterSecretRoom->Raise();
    // Set even when there is no event to raise; Init clears it when the wall is reused.
    entered = true;
}

// Returns before touching the wall's data when no piece is alive, so Init and DisableObject can
// both call it freely.
void WallSetter::DropSpecialWall() {
    engine::GameObject* piece = specialWall.Get();
    if (!piece) return;
    if (wallRenderer) wallRenderer->data = backupWallRendererData;
    engine::Destroy(piece);
    specialWall = nullptr;
}

// The flag makes a second call return at once, until Init clears it.
void WallSetter::DisableObject() {
    if (disabled) return;
    disabled = true;
    transform()->SetPosition(LevelManager::DisabledPosition);
    for (auto& handle : normalMeshes)
        if (auto* renderer = handle.Get()) renderer->SetEnabled(false);
    DropSpecialWall();
    if (col) col->SetEnabled(false);
}

void WallSetter::OnDestroy() {
    if (auto* piece = specialWall.Get()) engine::Destroy(piece);
}

}  // namespace game
