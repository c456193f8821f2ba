/*
 * Exercises a particle emitter that lives in a canvas, from emission and motion to the items it
 * adds to the draw list. The fixture prepares a quiet emitter, one burst of four motionless
 * particles, and the tests override the settings they need. Time moves through Step and
 * StepSeconds; Drawn then builds the draw list and picks out the emitter's items, so particle
 * state and drawn result can be compared at the same instant.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticleSystem.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class UIParticleSystemTest : public testing_support::TestWorld {
protected:
    GameObject* canvasGo = nullptr;
    UIParticleSystem* particles = nullptr;

    void SetUp() override {
        canvasGo = GameObject::Create("Canvas");
        // A factor other than 1 exposes any mix-up of canvas units and pixels: a size of 10 has to
        // come out about 20 pixels wide.
        canvasGo->AddComponent<Canvas>()->scaleFactor = 2;
        GameObject* go = GameObject::Create("Sparks", canvasGo->transform());
        RectTransform::Ensure(go)->SetAnchoredPosition({100, 0});
        particles = go->AddComponent<UIParticleSystem>();
        // With no continuous rate and no loop, the burst is the sole source of particles, so the
        // count of four is exact.
        particles->emission.rateOverTime = 0;
        particles->emission.burstCount = 4;
        particles->startSpeed = 0;
        particles->startSize = 10;
        particles->startLifetime = 1;
        particles->loop = false;
        particles->sprite = "Circle";
        particles->color = {1, 1, 1, 0.5f};
    }
    std::vector<UIDrawItem> Drawn() {
        std::vector<UIDrawItem> out;
        for (auto& item : BuildUIDrawList())
            if (item.graphic == particles) out.push_back(item);
        return out;
    }
};

// Each live particle is one image at its place in the canvas, in the
// canvas's scale, tinted by the component and faded at the end of its life.
TEST_F(UIParticleSystemTest, EachParticleDrawsAsAnImageOfTheCanvas) {
    Step();
    ASSERT_EQ(particles->particleCount(), 4);
    auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 4u);
    for (auto& item : drawn) {
        EXPECT_EQ(item.kind, UIDrawItem::Kind::Image);
        EXPECT_EQ(item.sprite, "Circle");
        // Pivot at the screen centre plus 100 canvas units, at twice the size.
        EXPECT_FLOAT_EQ(item.screenRect.center().x, 960 + 200);
        EXPECT_FLOAT_EQ(item.screenRect.center().y, 540);
        EXPECT_NEAR(item.screenRect.width, 2 * particles->Particles()[0].size, 1e-3f);
        EXPECT_FLOAT_EQ(item.color.a, 0.5f);
    }
    // Near the end of its life a particle fades out and has shrunk.
    StepSeconds(0.85f);
    drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    // At 0.85 of a lifetime of 1, alpha has to be below 0.3 and width below 12, against 0.5 and
    // about 20 at birth. Another 0.2 seconds passes the end.
    EXPECT_LT(drawn[0].color.a, 0.5f * 0.6f);
    EXPECT_LT(drawn[0].screenRect.width, 2 * 10 * 0.6f);
    StepSeconds(0.2f);
    EXPECT_TRUE(Drawn().empty()) << "gone at the end of their lives";
}

TEST_F(UIParticleSystemTest, ParticlesMoveFallAndStayClippedByTheMasksAbove) {
    particles->startSpeed = 100;
    particles->gravity = 200;
    // Long enough that no particle dies during the half second, so an index names the same
    // particle before and after.
    particles->startLifetime = 10;
    GameObject* view = GameObject::Create("View", canvasGo->transform());
    RectTransform::Ensure(view)->sizeDelta = {300, 300};
    view->AddComponent<RectMask2D>();
    particles->transform()->SetParent(view->transform(), false);
    Step();
    // Taken by value, because the live particles change during the next steps.
    std::vector<UIParticleSystem::Particle> before = particles->Particles();
    StepSeconds(0.5f);
    ASSERT_EQ(particles->particleCount(), 4);
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& p = particles->Particles()[i];
        // Gravity of 200 over 0.5 seconds takes 100 off the vertical speed; the horizontal speed
        // is untouched, so x moves by speed times time.
        EXPECT_NEAR(p.velocity.y, before[i].velocity.y - 200 * 0.5f, 1e-2f) << "gravity pulls down";
        EXPECT_NEAR(p.position.x, before[i].position.x + before[i].velocity.x * 0.5f, 1e-2f);
    }
    for (auto& item : Drawn()) {
        EXPECT_TRUE(item.clipped);
        // The 300-unit view is 600 pixels at factor 2, reaching 300 to each side of the screen
        // centre.
        EXPECT_EQ(item.clipRect, (Rect{960 - 300, 540 - 300, 600, 600}));
    }
}

// A hidden screen's particles neither move nor draw, and pick up where they were.
TEST_F(UIParticleSystemTest, DisabledParticlesHoldStillAndDrawNothing) {
    particles->startSpeed = 50;
    particles->startLifetime = 10;
    Step();
    particles->SetEnabled(false);
    std::vector<UIParticleSystem::Particle> held = particles->Particles();
    StepSeconds(2);
    EXPECT_TRUE(Drawn().empty());
    ASSERT_EQ(particles->particleCount(), static_cast<int>(held.size()));
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(particles->Particles()[i].age, held[i].age);
    particles->SetEnabled(true);
    // No step runs between enabling and drawing, so these are the held particles and not new ones.
    EXPECT_EQ(Drawn().size(), held.size());
}

TEST_F(UIParticleSystemTest, EmissionHonoursItsCapAndLeavesTheGamesRandomAlone) {
    particles->emission.burstCount = 0;
    particles->emission.rateOverTime = 1000;
    // At 1000 per second, half a second would yield about 500, and with a lifetime of 1 none
    // expires, so the cap alone decides the count.
    particles->maxParticles = 25;
    particles->loop = true;
    // Drops the calls recorded so far, so that whatever is left at the end came from the steps
    // below.
    random().ClearCalls();
    StepSeconds(0.5f);
    EXPECT_EQ(particles->particleCount(), 25);
    EXPECT_TRUE(random().Calls().empty()) << "particles draw from their own generator";
}

// The material's hue shift turns each particle's drawn colour, keeping its
// lightness and alpha; grey has no hue and stays grey.
TEST_F(UIParticleSystemTest, TheMaterialsHueShiftTurnsTheParticlesColour) {
    // Hue wraps at 360, so 480 equals 120 and -120 equals 240. For pink at 199 degrees, red drops
    // to the minimum 0.5, blue takes the maximum 1, and green is 1 - 0.5 x (199 - 180) / 60 =
    // 0.8417.
    struct Case {
        Color from;
        float degrees;
        Color to;
    } cases[] = {
        {{1, 0, 0, 1}, 120, {0, 1, 0, 1}},
        {{1, 0, 0, 1}, 240, {0, 0, 1, 1}},
        {{1, 0, 0, 1}, -120, {0, 0, 1, 1}},
        {{1, 0, 0, 1}, 480, {0, 1, 0, 1}},
        {{1, 0.5f, 0.5f, 0.5f}, 199, {0.5f, 0.8417f, 1, 0.5f}},
        {{0.5f, 0.5f, 0.5f, 1}, 90, {0.5f, 0.5f, 0.5f, 1}},
    };
    particles->color = Color::white();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Equal ends leave no random spread, and the white component colour leaves this one
        // unchanged.
        particles->startColorMin = particles->startColorMax = c.from;
        particles->ownMaterial().SetFloat("_HsvShift", c.degrees);
        // Emptied first and emitted by hand with no Step, so exactly one particle exists and it
        // has not begun to fade.
        particles->Clear();
        particles->Emit(1);
        auto drawn = Drawn();
        ASSERT_EQ(drawn.size(), 1u);
        const Color got = drawn[0].color;
        EXPECT_NEAR(got.r, c.to.r, 1e-3f);
        EXPECT_NEAR(got.g, c.to.g, 1e-3f);
        EXPECT_NEAR(got.b, c.to.b, 1e-3f);
        EXPECT_NEAR(got.a, c.to.a, 1e-3f);
    }
}

}  // namespace
