/*
 * Checks camera projection in both directions, the choice of the main camera, virtual cameras that
 * steer the real one, and world-space canvases seen through a camera. Cameras get a fixed 800 x
 * 600 pixel size, which lets expected screen points be worked out by hand. The follow tests change
 * a virtual camera or its target, step the world and then read the real camera's transform,
 * because the brain on that camera carries the result over during the step.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
constexpr float kTol = 1e-3f;
}

class CameraTest : public testing_support::TestWorld {
protected:
    // The default up is +z because most views here look straight down: world up would be parallel
    // to the view direction and could not fix the roll. With it, +z points up the screen.
    Camera* MakeCamera(Vector3 pos, Vector3 lookAt, Vector3 up = Vector3::forward()) {
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        auto* cam = go->AddComponent<Camera>();
        cam->pixelWidth = 800;
        cam->pixelHeight = 600;
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(Quaternion::LookRotation(lookAt - pos, up));
        return cam;
    }
};

TEST_F(CameraTest, StraightDownMapsGroundToScreenAndBack) {
    auto* cam = MakeCamera({2, 10, 3}, {2, 0, 3});
    cam->fieldOfView = 90;  // visible height = 2 * 10 * tan(45) = 20 units, 30 px per unit
    Vector3 centre = cam->WorldToScreenPoint({2, 0, 3});
    EXPECT_NEAR(centre.x, 400, kTol);
    EXPECT_NEAR(centre.y, 300, kTol);
    // Screen y grows upward: x is 400 + 30 = 430 and y is 300 + 2 * 30 = 360.
    Vector3 p = cam->WorldToScreenPoint({3, 0, 5});  // one right, two up the screen
    EXPECT_NEAR(p.x, 430, kTol);
    EXPECT_NEAR(p.y, 360, kTol);
    Vector3 back = cam->ScreenToGroundPoint({430, 360});
    EXPECT_NEAR(back.x, 3, kTol);
    EXPECT_NEAR(back.z, 5, kTol);
    Vector3 vp = cam->WorldToViewportPoint({3, 0, 5});
    EXPECT_NEAR(vp.x, 430.0f / 800, kTol);
}

TEST_F(CameraTest, ACameraBehindItsTargetCentresTheTargetWithItsWayUp) {
    // Behind the target against +x: the level's up (+x) points up the screen.
    auto* cam = MakeCamera({-7.5f, 10, 0}, {0, 0, 0}, Vector3::up());
    auto view = cam->GetView();
    EXPECT_NEAR(view.center.x, 0, kTol);
    EXPECT_NEAR(view.center.y, 0, kTol);
    EXPECT_NEAR(view.up.x, 1, kTol);
    // The distance runs along the slanted view line: sqrt(7.5 * 7.5 + 10 * 10) = 12.5.
    EXPECT_NEAR(view.distance, 12.5f, kTol);
    Vector3 ahead = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(ahead.y, 300);
    EXPECT_NEAR(ahead.x, 400, kTol);
    // The ray through a screen point reaches the ground point under it.
    auto ray = cam->ScreenPointToRay({500, 200});
    Vector3 ground = cam->ScreenToGroundPoint({500, 200});
    // Solves origin.y + t * direction.y = 0 for the ground plane. This holds for a direction of
    // any length, as long as it is not level.
    float t = -ray.origin.y / ray.direction.y;
    EXPECT_NEAR(ray.GetPoint(t).x, ground.x, kTol);
    EXPECT_NEAR(ray.GetPoint(t).z, ground.z, kTol);
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    // Created before the tagged camera, so being first must not be enough to become the main one.
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    auto* main = MakeCamera({0, 10, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), main);
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), other);
}

class FollowCameraTest : public CameraTest {
protected:
    GameObject* player = nullptr;
    Camera* cam = nullptr;
    FollowCamera* Virtual(const char* n, int priority) {
        auto* vc = GameObject::Create(n)->AddComponent<FollowCamera>();
        vc->follow = player->transform();
        vc->lookAt = player->transform();
        vc->priority = priority;
        // Without this, noise would move the camera and upset the exact position checks.
        vc->amplitudeGain = 0;
        return vc;
    }
    void SetUp() override {
        player = GameObject::Create("Player");
        cam = MakeCamera({0, 10, 0}, {0, 0, 0});
        cam->gameObject()->AddComponent<CameraBrain>();
    }
};

TEST_F(FollowCameraTest, SnapsFirstThenDampsTowardTheTarget) {
    auto* vc = Virtual("Follow", 10);
    vc->followOffset = {0, 10, -7.5f};
    vc->damping = {1, 1, 1};
    Step();
    // Damping is 1 on each axis, yet the first frame must land on the offset at once, as there is
    // no earlier position to ease from.
    EXPECT_NEAR(cam->transform()->position().z, -7.5f, kTol);
    EXPECT_NEAR(cam->GetView().center.y, 0, kTol);  // looks at the player

    player->transform()->SetPosition({4, 0, 0});
    Step();
    float x1 = cam->transform()->position().x;
    // The target jumped 4 units and one frame may cover only a part of that. After two more
    // seconds at most 0.05 may remain.
    EXPECT_GT(x1, 0);
    EXPECT_LT(x1, 1);  // damped, not snapped
    StepSeconds(2);
    EXPECT_NEAR(cam->transform()->position().x, 4, 0.05f);

    // A warp snaps in one frame.
    player->transform()->SetPosition({-20, 0, 0});
    // Without this call the jump of about 24 units would be damped like any other movement.
    vc->OnTargetObjectWarped();
    Step();
    EXPECT_NEAR(cam->transform()->position().x, -20, kTol);
}

TEST_F(FollowCameraTest, LiveCameraIsTheHighestPriorityThenTheLastSwitchedOn) {
    auto* a = Virtual("A", 10);
    auto* b = Virtual("B", 10);
    a->fieldOfView = 40;
    b->fieldOfView = 50;
    auto* brain = cam->gameObject()->GetComponent<CameraBrain>();
    Step();
    // Both have priority 10, and b was switched on last. Its field of view of 50 reaching the real
    // camera shows that the lens is taken over too.
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_EQ(cam->fieldOfView, 50);
    // Switching a off and on makes it the latest of the two, which decides while the priorities
    // are equal. Raising b to 11 afterwards outweighs that order.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_EQ(cam->fieldOfView, 40);
    b->priority = 11;
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

TEST_F(FollowCameraTest, NoiseShakesOnlyWhileTheGainIsUp) {
    auto* vc = Virtual("Follow", 10);
    // Without damping the camera has no lag, so any deviation comes from the noise, and it can be
    // back at rest one step after the gain drops to 0.
    vc->damping = {0, 0, 0};
    vc->amplitudeGain = 0;
    vc->frequencyGain = 5;
    Step(10);
    Vector3 rest = cam->transform()->position();
    EXPECT_NEAR(rest.x, 0, kTol);
    vc->amplitudeGain = 2;
    float maxDev = 0;
    // The offset varies from frame to frame and may be near zero in any one of them, so the
    // largest one over the run is kept.
    for (int i = 0; i < 60; ++i) {
        Step();
        maxDev = std::max(maxDev, std::fabs(cam->transform()->position().x - rest.x));
    }
    EXPECT_GT(maxDev, 0.05f);
    // The upper bound grows with the gain of 2 set above.
    EXPECT_LE(maxDev, 2 * vc->noiseAmplitude.x * 1.25f);
    vc->amplitudeGain = 0;
    Step();
    EXPECT_NEAR(cam->transform()->position().x, 0, kTol);
}

namespace {
TEST_F(CameraTest, AWorldSpaceCanvasIsSeenThroughItsOwnCameraElseTheMainOne) {
    Camera* main = MakeCamera({0, 10, 0}, {0, 0, 0});
    auto* otherGo = GameObject::Create("Other Camera");
    auto* other = otherGo->AddComponent<Camera>();
    other->pixelWidth = 800;
    other->pixelHeight = 600;
    otherGo->transform()->SetPosition({5, 10, 0});
    otherGo->transform()->SetRotation(Quaternion::LookRotation(Vector3{5, 0, 0} - Vector3{5, 10, 0}, Vector3::forward()));
    auto* canvasGo = GameObject::Create("Bar");
    canvasGo->transform()->SetPosition({5, 0, 0});
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    RectTransform* rect = RectTransform::Ensure(canvasGo);
    auto screenOf = [](Camera* c, Vector3 w) {
        Vector3 p = c->WorldToScreenPoint(w);
        // Rescales from the camera's 800 x 600 pixels to the current Screen size: x = 400 becomes
        // half of Screen::width.
        return Vector2{p.x * static_cast<float>(Screen::width) / 800.0f, p.y * static_cast<float>(Screen::height) / 600.0f};
    };
    Vector2 seen = rect->LocalToScreen({0, 0});
    // The canvas stands at x = 5. The main camera is above x = 0 and sees it off centre, the other
    // one is right above it, so the two expected values differ.
    EXPECT_NEAR(seen.x, screenOf(main, {5, 0, 0}).x, 0.01f);
    canvas->worldCamera = other;
    seen = rect->LocalToScreen({0, 0});
    EXPECT_NEAR(seen.x, screenOf(other, {5, 0, 0}).x, 0.01f);
    EXPECT_NEAR(seen.x, Screen::width / 2.0f, 0.01f) << "the other camera looks straight at it";
    // The test leaves worldCamera assigned, so the canvas itself has to notice that its camera is
    // gone.
    World::Get().Destroy(otherGo);
    Step();
    EXPECT_NEAR(rect->LocalToScreen({0, 0}).x, screenOf(main, {5, 0, 0}).x, 0.01f) << "a gone camera falls back";
}
}  // namespace
