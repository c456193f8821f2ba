/*
 * Draws the same scene once on one thread and then with several worker counts, and compares the
 * pixels one by one. A second fixture checks how the configured thread count is chosen from the
 * environment, the preference and the hardware. The scenes come from render_scenes and are built
 * afresh for each parameter, a pair of scene and frame size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/SoftwareRenderer.h"
#include "RenderTestScenes.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

using namespace engine;

// Frames drawn in bands on worker threads are byte for byte the one-thread
// frame: every screenshot scene, at sizes that cut bands and tiles unevenly.
namespace {

enum class FrameScene { WorldPoint, WorldBilinear, FloorFractional, FloorSubpixel };

struct BandCase {
    FrameScene scene;
    int width, height;
};

std::string Name(const BandCase& c) {
    // Indexed by the enum's value, so the order must match FrameScene and a new scene needs an
    // entry here. The result, such as WorldPoint_400x400, becomes part of the test name, which may
    // hold only letters, digits and underscores and must be unique.
    const char* names[] = {"WorldPoint", "WorldBilinear", "FloorFractional", "FloorSubpixel"};
    return std::string(names[static_cast<int>(c.scene)]) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height);
}

}  // namespace

class BandedFrameTest : public testing_support::TestWorld, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandedFrameTest, EveryWorkerCountDrawsTheOneThreadFrame) {
    const BandCase& c = GetParam();
    // Declared outside the switch because the builders hand its address to the tilemap and the
    // frames are drawn later.
    Tile ground;
    switch (c.scene) {
        case FrameScene::WorldPoint: render_scenes::BuildWorld(ground, Texture2D::FilterMode::Point); break;
        case FrameScene::WorldBilinear: render_scenes::BuildWorld(ground, Texture2D::FilterMode::Bilinear); break;
        case FrameScene::FloorFractional: render_scenes::BuildFloor(ground, c.width, c.height, 12.3f, {0, 0}); break;
        case FrameScene::FloorSubpixel: render_scenes::BuildFloor(ground, c.width, c.height, 10, {0.537f, 0.0713f}); break;
    }
    Step();
    Surface single(c.width, c.height);
    SoftwareRenderer one;
    one.RenderFrame(single);
    ASSERT_EQ(one.Threads(), 1);

    // One thread is left for the caller: a machine with 4 threads gives 3 workers. The lower bound
    // keeps one worker on a single-thread machine. If the result equals 1, 2 or 7, that count
    // simply runs twice.
    const int all = std::max(1, WorkerPool::HardwareThreads() - 1);
    for (int workers : {1, 2, 7, all}) {
        SoftwareRenderer banded;
        // The thread count includes the calling thread, hence one more than the workers.
        banded.SetThreads(workers + 1);
        ASSERT_EQ(banded.Threads(), workers + 1);
        Surface frame(c.width, c.height);
        // Twice: nothing of one frame may leak into the next.
        for (int pass = 0; pass < 2; ++pass) {
            banded.RenderFrame(frame);
            const Color32* a = single.Data();
            const Color32* b = frame.Data();
            size_t n = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
            auto [pa, pb] = std::mismatch(a, a + n, b);
            if (pa != a + n) {
                size_t i = static_cast<size_t>(pa - a);
                // Pixels lie row by row, so an index splits into column and row: at width 333,
                // index 700 is (34, 2). A non-fatal failure lets the remaining passes and worker
                // counts still report.
                ADD_FAILURE() << workers << " workers, pass " << pass << ": first different pixel ("
                              << i % static_cast<size_t>(c.width) << ", " << i / static_cast<size_t>(c.width) << ")";
            }
        }
    }
}

static std::vector<BandCase> BandCases() {
    std::vector<BandCase> cases;
    for (FrameScene s : {FrameScene::WorldPoint, FrameScene::WorldBilinear, FrameScene::FloorFractional, FrameScene::FloorSubpixel})
        for (auto [w, h] : {std::pair{400, 400}, std::pair{333, 517}, std::pair{1280, 720}}) cases.push_back({s, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Scenes, BandedFrameTest, ::testing::ValuesIn(BandCases()),
                         [](const auto& info) { return Name(info.param); });

// The thread count: the environment, then the preference, then the machine;
// a bad value is reported and ignored.
class RenderThreadSettingsTest : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
    // The environment belongs to the whole process, so a value left behind would reach later
    // tests.
    ~RenderThreadSettingsTest() override { ::unsetenv("QUELMIRE_RENDER_THREADS"); }
};

TEST_F(RenderThreadSettingsTest, EnvironmentThenPreferenceThenHardware) {
    // The hardware default is capped at the renderer's own maximum, so the expected value needs
    // the same cap.
    const int hw = std::min(WorkerPool::HardwareThreads(), SoftwareRenderer::kMaxThreads);
    struct Case {
        const char* env;  // null: unset
        int pref;         // 0: unset
        int want;
        bool warns;
    };
    // With "5" and preference 2 the environment wins; with "many" and 2 the bad text warns and the
    // preference is used. "4x" is bad as a whole although it starts with a digit, and "100000" is
    // rejected with a warning rather than cut down to the maximum.
    for (auto c : {Case{nullptr, 0, hw, false}, Case{"3", 0, 3, false}, Case{"1", 0, 1, false}, Case{"5", 2, 5, false},
                   Case{nullptr, 2, 2, false}, Case{"0", 0, hw, true}, Case{"-2", 0, hw, true}, Case{"4x", 0, hw, true},
                   Case{"many", 2, 2, true}, Case{"100000", 0, hw, true}, Case{nullptr, -1, hw, true}}) {
        if (c.env) ::setenv("QUELMIRE_RENDER_THREADS", c.env, 1);
        else ::unsetenv("QUELMIRE_RENDER_THREADS");
        if (c.pref) Prefs::SetInt("render-threads", c.pref);
        else Prefs::DeleteKey("render-threads");
        // The log keeps growing across the rows, so only the difference from this count tells
        // whether this row warned.
        size_t warnings = log().Count(LogLevel::Warning);
        EXPECT_EQ(SoftwareRenderer::ConfiguredThreads(), c.want) << (c.env ? c.env : "unset") << ", pref " << c.pref;
        EXPECT_EQ(log().Count(LogLevel::Warning) > warnings, c.warns) << (c.env ? c.env : "unset") << ", pref " << c.pref;
    }
}
