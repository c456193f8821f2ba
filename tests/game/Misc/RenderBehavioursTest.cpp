#include <gtest/gtest.h>

#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Misc/AnimatedTexture.h"
#include "game/Misc/MaterialCustomPause.h"
#include "game/Misc/Outlinable.h"
#include "game/Misc/ParticleManualSorter.h"
#include "game/Misc/RandomMesh.h"
#include "game/Misc/RenderFeatureUtility.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using game::RenderFeatureUtility;

class RenderBehavioursTest : public testing_support::TestWorld {};

TEST_F(RenderBehavioursTest, OutlinesJoinTheLayerAndRestoreEachRenderersOwnMask) {
    auto* root = GameObject::Create("Chest");
    auto* a = GameObject::Create("Lid", root->transform())->AddComponent<engine::SpriteRenderer>();
    auto* b = GameObject::Create("Body", root->transform())->AddComponent<engine::SpriteRenderer>();
    a->renderingLayerMask = 1;
    b->renderingLayerMask = 1 | 8;
    auto* outline = root->AddComponent<game::Outlinable>();
    auto* other = GameObject::Create("Lever")->AddComponent<engine::SpriteRenderer>();
    auto* otherOutline = other->gameObject()->AddComponent<game::Outlinable>();
    Step();
    ASSERT_EQ(outline->RendererCount(), 2u);
    outline->SetOutline(true, {1, 0, 0, 1});
    EXPECT_EQ(a->renderingLayerMask, 1u | 4u);
    EXPECT_EQ(b->renderingLayerMask, 1u | 8u | 4u);
    otherOutline->SetOutline(true, {0, 1, 0, 1});
    EXPECT_EQ(engine::RenderPipeline::Outline().entries[0], (engine::Color{0, 1, 0, 1})) << "one colour for every outline";
    world().Destroy(a->gameObject());
    Step();
    outline->SetOutline(false, engine::Color::clear());
    EXPECT_EQ(b->renderingLayerMask, 1u | 8u) << "each renderer gets its own mask back";
    // Without renderers it does nothing.
    auto* bare = GameObject::Create("Bare")->AddComponent<game::Outlinable>();
    Step();
    bare->SetOutline(true, {0, 0, 1, 1});
    EXPECT_EQ(engine::RenderPipeline::Outline().entries[0], (engine::Color{0, 1, 0, 1}));
}

TEST_F(RenderBehavioursTest, AmbientOcclusionSwitchesOnlyAnExistingFeature) {
    auto& features = engine::RenderPipeline::Features();
    features.clear();
    RenderFeatureUtility::SetSsaoEnabled(true);
    EXPECT_FALSE(RenderFeatureUtility::ssaoEnabled());
    EXPECT_FLOAT_EQ(RenderFeatureUtility::ssaoRadius(), 0);
    features.push_back({RenderFeatureUtility::SsaoType, false, {}});
    RenderFeatureUtility::SetSsaoEnabled(true);
    EXPECT_TRUE(RenderFeatureUtility::ssaoEnabled());
    RenderFeatureUtility::SetSsaoRadius(0.3f);
    EXPECT_FLOAT_EQ(RenderFeatureUtility::ssaoRadius(), 0.3f);
    engine::RenderPipeline::Reset();
}

TEST_F(RenderBehavioursTest, RandomLooksAnimatedRowsAndDepthSorting) {
    auto* sprite = GameObject::Create("Rock")->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite{"Rock"};
    auto* random = sprite->gameObject()->AddComponent<game::RandomMesh>();
    random->meshFilter = sprite;
    random->Set();
    EXPECT_EQ(sprite->sprite.name, "Rock") << "an empty list changes nothing";
    random->meshes = {"Iron", "Gold"};
    this->random().PushInt(1);
    random->Set();
    EXPECT_EQ(sprite->sprite.name, "Gold");

    game::AnimatedTexture anim;
    anim.stages = 4;
    struct Case { float p; float offset; };
    for (Case c : {Case{0, 1.25f}, Case{0.1f, 1}, Case{0.25f, 1}, Case{0.3f, 0.75f}, Case{0.5f, 0.75f}, Case{0.7f, 0.5f}, Case{1, 0.25f}})
        EXPECT_FLOAT_EQ(anim.OffsetAt(c.p), c.offset) << c.p;

    game::LevelManager::NewGrid(10, 10);
    game::LevelManager::UpDirection = {0, 1};
    auto* sorter = GameObject::Create("Sparks")->AddComponent<game::ParticleManualSorter>();
    struct Sort { float z; int order; };
    for (Sort s : {Sort{5, 1}, Sort{5.27f, -1}, Sort{4.73f, 3}, Sort{6, -9}})  // truncation toward zero
        EXPECT_EQ(sorter->OrderAt(s.z), s.order) << s.z;
}

TEST_F(RenderBehavioursTest, PausingHandsShadersTheCustomTime) {
    auto* pause = GameObject::Create("Pause")->AddComponent<game::MaterialCustomPause>();
    pause->material = engine::Material::Create();
    pause->material->EnableKeyword(game::MaterialCustomPause::Keyword);
    pause->Awake();
    EXPECT_FALSE(pause->material->IsKeywordEnabled(game::MaterialCustomPause::Keyword));
    AdvanceRealtime(40);
    pause->SetPause(true);
    EXPECT_TRUE(pause->material->IsKeywordEnabled(game::MaterialCustomPause::Keyword));
    engine::Vector4 v = engine::ShaderGlobals::GetVector(game::MaterialCustomPause::GlobalTime);
    EXPECT_NEAR(v.y, 40, 0.1f);
    EXPECT_NEAR(v.x, v.y / 20, 1e-3f);
    EXPECT_NEAR(v.w, 3 * v.y, 1e-3f);
}

}  // namespace
