/*
 * Translates cave cells into the flat byte grids that physics and navigation take. The two Install
 * methods rebuild a whole grid from LevelGrid and need its cells to exist; the Refresh methods
 * then carry over single changed cells. NavFlags and Solid hold the rules for both ways, so a full
 * install and a refresh judge a cell alike.
 */
#include "game/Generation/CellSync.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/Managers/LevelManager.h"

namespace game {

uint8_t CellSync::NavFlags(const Cell& cell) {
    uint8_t flags = engine::NavNone;
    if (cell.Type == Cell::Types::Floor) flags |= engine::NavFlyable;
    if (cell.IsWalkable()) flags |= engine::NavWalkable;
    return flags;
}

bool CellSync::Solid(const Cell& cell) { return cell.Type != Cell::Types::Floor; }

// One buffer shared by both installs to save allocations. Each install must assign it afresh, and
// no caller may keep the reference across another install.
std::vector<uint8_t>& CellSync::Scratch() {
    static std::vector<uint8_t> scratch;
    return scratch;
}

void CellSync::InstallPhysics() {
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    if (w <= 0 || h <= 0 || !LevelManager::LevelGrid.HasCells()) return;
    std::vector<uint8_t>& solid = Scratch();
    solid.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // These grids run row by row, x + y * w, while CellGrid stores x * h + y, so its cells cannot
    // be copied over in one block. With w = 10, cell (3, 2) goes to 23.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            solid[static_cast<size_t>(x + y * w)] = Solid(LevelManager::LevelGrid.At(x, y)) ? 1 : 0;
    engine::StaticGridDesc desc;
    desc.width = w;
    desc.height = h;
    desc.cellZero = LevelManager::GetWorldPosition(0, 0);
    engine::Physics::SetStaticGrid(desc, solid);
}

void CellSync::InstallNavSources() {
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    if (w <= 0 || h <= 0 || !LevelManager::LevelGrid.HasCells()) return;
    std::vector<uint8_t>& flags = Scratch();
    flags.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) flags[static_cast<size_t>(x + y * w)] = NavFlags(LevelManager::LevelGrid.At(x, y));
    engine::NavGridDesc desc;
    desc.width = w;
    desc.height = h;
    desc.cellZero = LevelManager::GetWorldPosition(0, 0);
    engine::NavMesh::SetSourceGrid(desc, flags);
}

void CellSync::RefreshPhysicsCell(int x, int y) {
    const Cell* cell = LevelManager::LevelGrid.Get(x, y);
    if (!cell) return;
    // The size check skips a physics grid installed for other dimensions, where (x, y) would mean
    // another cell. A bound collider keeps a floor cell solid.
    if (engine::Physics::HasStaticGrid() && engine::Physics::Grid().width == LevelManager::xLength &&
        engine::Physics::Grid().height == LevelManager::yLength)
        engine::Physics::SetCellSolid(x, y, Solid(*cell) || engine::Physics::CellCollider(x, y) != nullptr);
}

void CellSync::RefreshCell(int x, int y) {
    const Cell* cell = LevelManager::LevelGrid.Get(x, y);
    if (!cell) return;
    RefreshPhysicsCell(x, y);
    // Navigation has its own size check, so either half can be refreshed when the other does not
    // match.
    const engine::NavGridDesc& nav = engine::NavMesh::Grid();
    if (nav.width == LevelManager::xLength && nav.height == LevelManager::yLength)
        engine::NavMesh::SetSourceCell(x, y, NavFlags(*cell));
}

}  // namespace game
