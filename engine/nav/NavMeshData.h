/*
 * Holds the state the navigation code shares: the source cells, the masks derived from them for
 * each agent type, the cells waiting for a rebuild, the registered blockers and agents, and
 * scratch memory for searches. Cells are addressed by one index, x + y * width, and per-agent
 * arrays by agent type. A background rebuild waits in `jobs` with the generation it began in,
 * which is how a later bake can make it stale. The rectangle helpers turn world x-z bounds into
 * cell indices, one by cell centre and the other by cell square.
 */
#pragma once
// Internal state of the navigation module.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/scene/World.h"

namespace engine {

class NavMeshModifier;
class NavMeshAgent;

// Lands background rebuilds at the start of each frame.
class NavSystem : public WorldSystem {
public:
    int Priority() const override { return -90; }
    void PreUpdate() override;
};

class NavMeshData {
public:
    static NavMeshData& Get();
    void Reset();

    NavGridDesc desc;
    bool hasSource = false;
    bool hasData = false;
    std::vector<uint8_t> source;
    std::vector<uint8_t> mask[NavAgentTypes::Count];
    std::vector<uint8_t> nearBlocked[NavAgentTypes::Count];  // a blocked cell among the 3x3 (or the border)
    // Eight neighbours, so one byte per cell holds every move.
    std::vector<uint8_t> moves[NavAgentTypes::Count];  // bit k: move k allowed from the cell
    std::vector<int> dirty[NavAgentTypes::Count];
    std::vector<uint8_t> dirtyFlag[NavAgentTypes::Count];
    LayerMask surfaceMask[NavAgentTypes::Count] = {LayerMask(-1), LayerMask(-1)};
    // Plain pointers, not owned: a modifier unregisters itself when disabled or destroyed.
    std::vector<NavMeshModifier*> modifiers;
    std::vector<NavMeshAgent*> agents;  // enabled agents, for avoidance
    uint32_t generation = 0;
    uint32_t version = 0;
    struct Job {
        std::shared_ptr<NavBuildOperation> op;
        int agent;
        uint32_t generation;
        // Pairs of cell index and mask value, the form TakeDirty returns and Apply takes.
        std::vector<std::pair<int, uint8_t>> cells;
    };
    std::vector<Job> jobs;

    void Register(NavMeshModifier* m);
    void Unregister(NavMeshModifier* m);
    void RefreshCache(NavMeshModifier* m);
    static bool Parked(const NavMeshModifier* m);
    bool Blocking(const NavMeshModifier* m, int agent) const;
    void MarkRect(float x0, float z0, float x1, float z1);
    void MarkCell(int idx);
    uint8_t CellValue(int agent, int idx);
    void RefreshNear(int agent, int idx);
    void RefreshMoves(int agent, int idx);
    void BakeAgent(int agent);
    std::vector<std::pair<int, uint8_t>> TakeDirty(int agent);
    void Apply(int agent, const std::vector<std::pair<int, uint8_t>>& cells);
    bool LineClear(int agent, Vector3 a, Vector3 b, float clearance, float* blockedAt = nullptr) const;
    bool FindCells(int agent, int start, int goal, std::vector<int>& out, bool& reachedGoal);
    // Jump-point search; false when the goal cannot be reached.
    bool JumpSearch(int agent, int start, int goal, std::vector<int>& points);

    // Cells whose centre lies strictly inside the rectangle.
    template <class F>
    void ForCellCentresIn(float x0, float z0, float x1, float z1, F&& f) const {
        // Rounds outward to get candidates; the strict test in the loop decides. With cellZero.x
        // at 0, x from 0.5 to 2 gives candidates 0 to 2, and only 1 passes because 2 lies on the
        // edge.
        int ax = static_cast<int>(std::floor(x0 - desc.cellZero.x)) , az = static_cast<int>(std::floor(z0 - desc.cellZero.z));
        int bx = static_cast<int>(std::ceil(x1 - desc.cellZero.x)), bz = static_cast<int>(std::ceil(z1 - desc.cellZero.z));
        // A rectangle wholly off the grid ends up with its start past its end, so the loops do not
        // run.
        ax = std::max(ax, 0);
        az = std::max(az, 0);
        bx = std::min(bx, desc.width - 1);
        bz = std::min(bz, desc.height - 1);
        for (int y = az; y <= bz; ++y)
            for (int x = ax; x <= bx; ++x) {
                float cx = desc.cellZero.x + static_cast<float>(x), cz = desc.cellZero.z + static_cast<float>(y);
                if (cx > x0 && cx < x1 && cz > z0 && cz < z1) f(x + y * desc.width);
            }
    }
    // Cells whose square meets the rectangle.
    template <class F>
    void ForCellsTouching(float x0, float z0, float x1, float z1, F&& f) const {
        int ax, az, bx, bz;
        if (!CellsTouching(x0, z0, x1, z1, ax, az, bx, bz)) return;
        for (int y = az; y <= bz; ++y)
            for (int x = ax; x <= bx; ++x) f(x + y * desc.width);
    }
    // The cells ForCellsTouching visits, as an inclusive range; false for none.
    bool CellsTouching(float x0, float z0, float x1, float z1, int& ax, int& az, int& bx, int& bz) const {
        // Cell i covers i - 0.5 to i + 0.5, hence the added half before floor. With cellZero.x at
        // 0, x from 0.6 to 1.4 gives floor(1.1) and floor(1.9), both cell 1.
        float lx = std::floor(x0 - desc.cellZero.x + 0.5f), lz = std::floor(z0 - desc.cellZero.z + 0.5f);
        float hx = std::floor(x1 - desc.cellZero.x + 0.5f), hz = std::floor(z1 - desc.cellZero.z + 0.5f);
        float wf = static_cast<float>(desc.width - 1), hf = static_cast<float>(desc.height - 1);
        // Tested as floats before any cast, because casting NaN or a huge value to int is
        // undefined. The negated form makes NaN fail too, since every ordered comparison with NaN
        // is false.
        if (!(hx >= 0) || !(hz >= 0) || !(lx <= wf) || !(lz <= hf)) return false;
        ax = static_cast<int>(std::max(lx, 0.0f));
        az = static_cast<int>(std::max(lz, 0.0f));
        bx = static_cast<int>(std::min(hx, wf));
        bz = static_cast<int>(std::min(hz, hf));
        return true;
    }

    // A* scratch, reused between searches.
    struct Node {
        float f, h, g;
        int idx;
    };
    std::vector<float> g;
    std::vector<int> parent;
    std::vector<uint32_t> seen;
    std::vector<Node> heap;
    uint32_t searchId = 0;
    void BeginSearch(size_t n, int start);
};

}  // namespace engine
