/*
 * Checks particle emission, lifetime and stopping against stepped time, and then how sprite
 * renderers share or copy a material. The particle fixture starts silent, with no stream and no
 * automatic start, so each test switches on just the emission it measures.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;

class ParticleTest : public testing_support::TestWorld {
protected:
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        auto* go = GameObject::Create("Sparks");
        ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = false;
        ps->duration = 0.5f;
        ps->startLifetime = 0.25f;
        ps->emission.rateOverTime = 0;
        ps->emission.burstCount = 8;
    }
};

TEST_F(ParticleTest, BurstLivesItsLifetimeWithoutTouchingTheGameGenerator) {
    Step();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 8);
    // The particles must draw their random values from a source of their own, or visual effects
    // would shift the sequence the game logic sees.
    EXPECT_TRUE(random().Calls().empty());
    // 0.3 s outlasts the 0.25 s lifetime. The following 0.5 s also take the system past its 0.5 s
    // duration, and without looping it stops.
    StepSeconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    StepSeconds(0.5f);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, StopKeepsOrClearsLiveParticlesAndStreamsFollowTheRate) {
    ps->emission.burstCount = 0;
    ps->emission.rateOverTime = 64;
    ps->loop = true;
    ps->startLifetime = 10;
    ps->Play();
    // 64 particles per second for 16 steps of 1/64 s give 16. The lifetime of 10 s keeps any of
    // them from expiring during the test.
    Step(16);
    EXPECT_EQ(ps->particleCount(), 16);
    ps->emission.enabled = false;
    Step(16);
    EXPECT_EQ(ps->particleCount(), 16);
    ps->Stop();
    EXPECT_EQ(ps->particleCount(), 16);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ColourRangeStaysBetweenItsEnds) {
    ps->startColor = {Color{1, 0, 0, 0.5f}, Color{1, 0, 0, 1}};
    ps->Emit(50);
    for (auto& p : ps->Particles()) {
        EXPECT_GE(p.color.a, 0.5f);
        EXPECT_LE(p.color.a, 1.0f);
    }
}

class MaterialTest : public testing_support::TestWorld {};

TEST_F(MaterialTest, OwnMaterialIsACopyAndSharedOneIsShared) {
    auto shared = Material::Create("Sprite", "PlayerMat");
    shared->SetFloat("_HitEffectBlend", 0);
    auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;
    // The first call to material() gives a its own copy, so this write must not reach b.
    a->material().SetFloat("_HitEffectBlend", 1);
    EXPECT_EQ(a->material().GetFloat("_HitEffectBlend"), 1);
    EXPECT_EQ(b->sharedMaterial->GetFloat("_HitEffectBlend"), 0);
    EXPECT_EQ(&a->material(), &a->material());  // one copy, kept
    shared->SetColor("_Color", {0.5f, 1, 1, 1});
    b->color = {1, 0.5f, 1, 1};
    // Both tints count: red is 0.5 * 1 from the material, green is 1 * 0.5 from the renderer.
    Color c = b->FinalColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_EQ(shared->GetColor("_Missing"), Color::clear());
}
