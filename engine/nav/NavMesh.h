#pragma once
// Grid navigation for the cave: one cell mask per agent type ("EnemyWalk",
// "EnemyFly"), baked from the source cells the game installs and from the
// NavMeshModifier objects that block them. Paths are A* over the cells
// (8 neighbours, no cutting past a blocked corner) pulled tight into corners.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/Layers.h"

namespace engine {

namespace NavAgentTypes {
inline constexpr int EnemyWalk = 0;
inline constexpr int EnemyFly = 1;
inline constexpr int Count = 2;
inline constexpr int Any = -1;
}  // namespace NavAgentTypes

namespace NavAreas {
inline constexpr int Walkable = 0;
inline constexpr int NotWalkable = 1;
inline constexpr int AllAreas = -1;
}  // namespace NavAreas

// Source flags of a cell: which agent types may use it before blockers.
enum NavCellFlags : uint8_t { NavNone = 0, NavWalkable = 1, NavFlyable = 2 };

struct NavGridDesc {
    int width = 0;
    int height = 0;
    // World position of the centre of cell (0, 0); its y is the mesh height.
    Vector3 cellZero;
};

struct NavMeshHit {
    Vector3 position;
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<int> cells;  // the cell route before pulling (x + y * width)
    void Clear() {
        corners.clear();
        cells.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshBuildSettings {
    int agentTypeID = 0;
    std::string name;
};

// A background rebuild; the new mask is used once `isDone` is set.
struct NavBuildOperation {
    bool isDone = false;
    bool discarded = false;  // a newer bake made it stale; it never applied
};

class NavMesh {
public:
    static inline const Vector3 DisabledPosition{-10000, -10000, 10000};
    // How close a pulled path may pass a blocked cell.
    static inline float pathClearance = 0.25f;

    // --- Building ---
    static void SetSourceGrid(const NavGridDesc& desc, const std::vector<uint8_t>& flags);
    // Changes one source cell; the masks follow at the next rebuild.
    static void SetSourceCell(int x, int y, uint8_t flags);
    // Marks cells for rebuild (a blocker moved, for instance).
    static void MarkDirty(int x, int y);
    // Which object layers may block an agent type's mesh (default: all).
    static void SetSurfaceLayerMask(int agentType, LayerMask mask);
    // Drops every mesh: nothing is walkable until the next bake.
    static void RemoveAllData();
    // Full bake of both agent types for a new floor. Pending background
    // rebuilds from before it are discarded.
    static void Bake();
    static void BakeAgent(int agentType);
    // Rebuilds the dirty cells of one agent type now.
    static void UpdateNavMesh(int agentType);
    // Rebuilds the dirty cells of one agent type in the background: the
    // result lands at the start of the next frame, unless a bake came first.
    static std::shared_ptr<NavBuildOperation> UpdateNavMeshAsync(int agentType);
    // Lands finished background rebuilds (the frame loop calls it).
    static void CompletePendingBuilds();
    // Bumped by every bake; a background rebuild carries the one it began in.
    static uint32_t Generation();
    // Bumped by every change of any mask.
    static uint32_t Version();

    // --- Asking ---
    static bool HasData();
    static const NavGridDesc& Grid();
    static bool IsWalkable(int x, int y, int agentType);
    static Vector2Int WorldToCell(Vector3 p);
    static Vector3 CellCenter(int x, int y);
    // Nearest point of the mesh within maxDistance (3-D distance).
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask = NavAreas::AllAreas, int agentType = NavAgentTypes::Any);
    static bool CalculatePath(Vector3 source, Vector3 target, int agentType, NavMeshPath& path,
                              int areaMask = NavAreas::AllAreas);
    // True when the straight line leaves the mesh; hit is where it does.
    static bool Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int agentType = NavAgentTypes::EnemyWalk);

    static int GetSettingsCount() { return NavAgentTypes::Count; }
    static NavMeshBuildSettings GetSettingsByIndex(int index);
    static std::string GetSettingsNameFromID(int agentTypeID);
    static int AgentTypeIDFromName(const std::string& name);  // -1 when unknown
};

}  // namespace engine
