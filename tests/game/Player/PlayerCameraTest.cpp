/*
 * Checks the shake and zoom effects that PlayerCamera applies to a FollowCamera on the same
 * object. The tests call PlayerCamera, step time, and read the gains, field of view and offset
 * from the follow camera. Settings are held by the fixture and reached through a pointer, so a
 * test can change them between calls and see the next effect follow.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/PlayerCamera.h"
#include "game/Settings/GameSettings.h"
#include "support/TestWorld.h"

using namespace engine;
using game::PlayerCamera;

namespace {

class PlayerCameraTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        // The settings pointer is set as the rig is built, before the first frame is stepped.
        world().RegisterScene("Rig", [this] {
            auto* go = GameObject::Create("Follow Camera");
            follow = go->AddComponent<FollowCamera>();
            cam = go->AddComponent<PlayerCamera>();
            cam->settings = &settings;
        });
        world().LoadSceneNow("Rig");
        Step();
    }
    game::GameSettings settings;
    FollowCamera* follow = nullptr;
    PlayerCamera* cam = nullptr;
};

TEST_F(PlayerCameraTest, ShakeHoldsThenFadesAndIgnoresASecondUnlessOverwriting) {
    EXPECT_EQ(PlayerCamera::Instance(), cam);
    cam->ShakeCamera(2, 4, 0.25f, 0.25f, false);
    EXPECT_FLOAT_EQ(follow->amplitudeGain, 2);
    EXPECT_FLOAT_EQ(follow->frequencyGain, 4);
    cam->ShakeCamera(9, 9, 1, 1, false);  // ignored: one runs
    EXPECT_FLOAT_EQ(follow->amplitudeGain, 2);
    // Hold and fade take 0.25 seconds each, so at 0.6 the shake has run out and a new one is
    // accepted without overwriting.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(follow->amplitudeGain, 0);
    EXPECT_FALSE(cam->IsShaking());
    cam->ShakeCamera(1, 1, 1, 1, false);
    cam->ShakeCamera(3, 5, 1, 1, true);
    EXPECT_FLOAT_EQ(follow->amplitudeGain, 3);
    EXPECT_FLOAT_EQ(follow->frequencyGain, 5);
}

TEST_F(PlayerCameraTest, ScreenShakeSettingScalesAndZeroTurnsShakesOff) {
    settings.screenShake = 0;
    cam->ShakeCamera(2, 4, 0.25f, 0.25f, false);
    EXPECT_FLOAT_EQ(follow->amplitudeGain, 0);
    EXPECT_FLOAT_EQ(follow->frequencyGain, 0);
    settings.screenShake = 0.5f;
    // Overwriting is on so that the outcome does not depend on whether the zero-strength shake
    // still counts as running. Amplitude 2 at a setting of 0.5 gives 1.
    cam->ShakeCamera(2, 4, 0.25f, 0.25f, true);
    EXPECT_FLOAT_EQ(follow->amplitudeGain, 1);
}

TEST_F(PlayerCameraTest, PauseZeroesGainsAndResumeRestoresThem) {
    cam->ShakeCamera(2, 4, 0.25f, 0.25f, false);
    cam->PauseCameraShake();
    EXPECT_FLOAT_EQ(follow->amplitudeGain, 0);
    // One second is twice the shake's whole length, so a clock that kept running would have ended
    // it.
    StepSeconds(1);
    EXPECT_TRUE(cam->IsShaking());  // the hold is paused
    cam->ResumeCameraShake();
    EXPECT_FLOAT_EQ(follow->amplitudeGain, 2);
    cam->StopCameraShake();
    EXPECT_FALSE(cam->IsShaking());
    EXPECT_FLOAT_EQ(follow->frequencyGain, 0);
}

TEST_F(PlayerCameraTest, ZoomPunchReturnsAndASecondCompletesTheFirst) {
    follow->fieldOfView = 60;
    cam->ZoomCamera(0.5f, 0.1f, 0.1f, 0);
    StepSeconds(0.1f);
    EXPECT_GT(follow->fieldOfView, 100);
    cam->ZoomCamera(0.5f, 0.1f, 0.1f, 0);  // starts again from 60, not from mid-punch
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        Step();
        highest = std::max(highest, follow->fieldOfView);
    }
    EXPECT_GT(highest, 100);
    // The peak from 60 stays within 120. A second punch that took the mid-punch view, already
    // above 100, as its base would climb past this bound and also return to the wrong value.
    EXPECT_LE(highest, 120.001f);
    EXPECT_FLOAT_EQ(follow->fieldOfView, 60);

    settings.zoomIntensity = 0;
    cam->ZoomCamera(0.5f, 0.1f, 0.1f, 0);
    Step();
    EXPECT_FLOAT_EQ(follow->fieldOfView, 60);
}

TEST_F(PlayerCameraTest, ExtendViewTogglesOnceWhileHeldAndHoldModeFollowsTheInput) {
    settings.zoomOutMotion = false;
    game::LevelManager::UpDirection = {0, 1};
    for (int i = 0; i < 5; ++i) {  // a held press fires every frame: one toggle
        cam->ExtendView();
        Step();
    }
    EXPECT_TRUE(cam->isExtending);
    EXPECT_FLOAT_EQ(follow->followOffset.z, -30);
    // A frame without a call counts as letting go; only after it does the next call toggle the
    // view back.
    Step();
    cam->ExtendView();
    Step();
    EXPECT_FALSE(cam->isExtending);
    EXPECT_FLOAT_EQ(follow->followOffset.z, -7.5f);

    // In hold mode nothing toggles: the view is extended while calls keep coming, and one frame
    // without a call ends it.
    settings.holdToZoom = true;
    Step();
    cam->ExtendView();
    Step();
    EXPECT_TRUE(cam->isExtending);
    Step();  // released
    EXPECT_FALSE(cam->isExtending);
}

}  // namespace
