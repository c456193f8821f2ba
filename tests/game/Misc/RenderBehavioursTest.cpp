/*
 * Checks the behaviours that change how objects look: outlines, render features, random and
 * animated looks, sorting order, shader time, the see-through hole in walls, material and profile
 * choice, delayed particles and localized assets. The tests set fields, step the world, and read
 * the result from renderers, the pipeline settings or the shader globals. Several effects need a
 * frame or two to arrive, so the step counts are part of what is checked. Where a component reads
 * its fields as it starts, the object is built inactive and switched on once they are filled.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Volume.h"
#include "engine/text/Localization.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Misc/AnimatedTexture.h"
#include "game/Misc/LocalizedMesh.h"
#include "game/Misc/LocalizedTexture.h"
#include "game/Misc/ObjectCutout.h"
#include "game/Misc/ParticleManualPrewarm.h"
#include "game/Misc/PlatformPostProcessing.h"
#include "game/Misc/SpriteMultiMaterial.h"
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
    // The two masks differ so that a restore which wrote one common mask to both renderers would
    // be noticed.
    b->renderingLayerMask = 1 | 8;
    auto* outline = root->AddComponent<game::Outlinable>();
    auto* other = GameObject::Create("Lever")->AddComponent<engine::SpriteRenderer>();
    auto* otherOutline = other->gameObject()->AddComponent<game::Outlinable>();
    // The outline collects the renderers below its object once the world steps, so the count is
    // read after this.
    Step();
    ASSERT_EQ(outline->RendererCount(), 2u);
    outline->SetOutline(true, {1, 0, 0, 1});
    EXPECT_EQ(a->renderingLayerMask, 1u | 4u);
    // The outline adds bit 4 to what is there: 1 | 8 is 9 and becomes 13, and switching off
    // returns it to 9.
    EXPECT_EQ(b->renderingLayerMask, 1u | 8u | 4u);
    otherOutline->SetOutline(true, {0, 1, 0, 1});
    EXPECT_EQ(engine::RenderPipeline::Outline().entries[0], (engine::Color{0, 1, 0, 1})) << "one colour for every outline";
    // One renderer disappears while outlined, so switching off has to pass over it and still
    // restore the other.
    world().Destroy(a->gameObject());
    Step();
    outline->SetOutline(false, engine::Color::clear());
    EXPECT_EQ(b->renderingLayerMask, 1u | 8u) << "each renderer gets its own mask back";
    // Without renderers it does nothing.
    auto* bare = GameObject::Create("Bare")->AddComponent<game::Outlinable>();
    Step();
    bare->SetOutline(true, {0, 0, 1, 1});
    // The colour set by the lever's outline is still there, so an outline without renderers leaves
    // the shared setting alone.
    EXPECT_EQ(engine::RenderPipeline::Outline().entries[0], (engine::Color{0, 1, 0, 1}));
}

TEST_F(RenderBehavioursTest, AmbientOcclusionSwitchesOnlyAnExistingFeature) {
    // This is a reference to the pipeline's own list, so clearing and adding here changes what the
    // utility finds.
    auto& features = engine::RenderPipeline::Features();
    features.clear();
    // Enabling must not create the feature; with none in the list the getters fall back to false
    // and 0.
    RenderFeatureUtility::SetSsaoEnabled(true);
    EXPECT_FALSE(RenderFeatureUtility::ssaoEnabled());
    EXPECT_FLOAT_EQ(RenderFeatureUtility::ssaoRadius(), 0);
    features.push_back({RenderFeatureUtility::SsaoType, false, {}});
    RenderFeatureUtility::SetSsaoEnabled(true);
    EXPECT_TRUE(RenderFeatureUtility::ssaoEnabled());
    RenderFeatureUtility::SetSsaoRadius(0.3f);
    EXPECT_FLOAT_EQ(RenderFeatureUtility::ssaoRadius(), 0.3f);
    // Pipeline settings are shared by the whole process, so the edited feature list is put back.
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
    // The local variable named random hides the fixture's random source, hence this->. The queued
    // 1 picks the second name, Gold.
    this->random().PushInt(1);
    random->Set();
    EXPECT_EQ(sprite->sprite.name, "Gold");

    game::AnimatedTexture anim;
    anim.stages = 4;
    struct Case { float p; float offset; };
    // The offsets drop in steps of a quarter and fit 1.25 - ceil(p * 4) / 4: 0.3 gives ceil(1.2) =
    // 2 and so 0.75. A value exactly on a step, such as 0.25 or 0.5, still belongs to the lower
    // stage.
    for (Case c : {Case{0, 1.25f}, Case{0.1f, 1}, Case{0.25f, 1}, Case{0.3f, 0.75f}, Case{0.5f, 0.75f}, Case{0.7f, 0.5f}, Case{1, 0.25f}})
        EXPECT_FLOAT_EQ(anim.OffsetAt(c.p), c.offset) << c.p;

    // The sorter measures depth against the level, so both the grid and the up direction must be
    // set first.
    game::LevelManager::NewGrid(10, 10);
    game::LevelManager::UpDirection = {0, 1};
    auto* sorter = GameObject::Create("Sparks")->AddComponent<game::ParticleManualSorter>();
    struct Sort { float z; int order; };
    // The orders fit 10 * (5 - z) + 1: a z of 5.27 gives -1.7, which is cut to -1, where rounding
    // down would give -2.
    for (Sort s : {Sort{5, 1}, Sort{5.27f, -1}, Sort{4.73f, 3}, Sort{6, -9}})  // truncation toward zero
        EXPECT_EQ(sorter->OrderAt(s.z), s.order) << s.z;
}

TEST_F(RenderBehavioursTest, PausingHandsShadersTheCustomTime) {
    auto* pause = GameObject::Create("Pause")->AddComponent<game::MaterialCustomPause>();
    pause->material = engine::Material::Create();
    // The keyword starts switched on, so the check after Awake shows that Awake clears it.
    pause->material->EnableKeyword(game::MaterialCustomPause::Keyword);
    pause->Awake();
    EXPECT_FALSE(pause->material->IsKeywordEnabled(game::MaterialCustomPause::Keyword));
    AdvanceRealtime(40);
    pause->SetPause(true);
    EXPECT_TRUE(pause->material->IsKeywordEnabled(game::MaterialCustomPause::Keyword));
    engine::Vector4 v = engine::ShaderGlobals::GetVector(game::MaterialCustomPause::GlobalTime);
    // The vector holds multiples of one time: x is a twentieth, y the time itself and w three
    // times it. After 40 s that makes about 2, 40 and 120.
    EXPECT_NEAR(v.y, 40, 0.1f);
    EXPECT_NEAR(v.x, v.y / 20, 1e-3f);
    EXPECT_NEAR(v.w, 3 * v.y, 1e-3f);
}

// A camera above the player looking down at it, and a wall that slides into
// the line between them and out again.
class CutoutTest : public testing_support::TestWorld {
protected:
    game::ObjectCutout* cutout = nullptr;
    // Member initialisers run after the base class constructor, so the test world already exists
    // when these objects are created.
    GameObject* player = GameObject::Create("Player");
    GameObject* wall = GameObject::Create("Wall");
    float Size() const { return engine::ShaderGlobals::GetFloat(game::ObjectCutout::CutoutSize); }
    engine::Vector4 Pos() const { return engine::ShaderGlobals::GetVector(game::ObjectCutout::CutoutPos); }
    // A height of 4 lies between the player at 0 and the camera at 10, so x alone decides whether
    // the wall blocks the line.
    void WallAt(float x) { wall->transform()->SetPosition({x, 4, 0}); }

    CutoutTest() {
        auto* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 10, 0});
        // Looking straight down is parallel to the usual up vector, so forward is passed as up to
        // keep the rotation defined.
        camGo->transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::down(), engine::Vector3::forward()));
        camGo->AddComponent<engine::Camera>()->orthographic = true;
        // The layer has to match the wallMask set below, or the wall would not count as an
        // obstacle.
        wall->layer = engine::Layers::Walls;
        wall->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        WallAt(50);
        cutout = camGo->AddComponent<game::ObjectCutout>();
        cutout->target = player->transform();
        cutout->wallMask = engine::LayerMask(0).With(engine::Layers::Walls);
    }
};

TEST_F(CutoutTest, AWallInTheLineOpensTheHoleAndLeavingMidwayClosesFromWhereItGot) {
    Step();
    const engine::Vector4 first = Pos();
    // The player stands straight below the camera and so appears in the centre of the view, at 0.5
    // in both directions.
    EXPECT_NEAR(first.x, 0.5f, 1e-4f);
    EXPECT_NEAR(first.y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(engine::ShaderGlobals::GetFloat(game::ObjectCutout::FalloffSize), 0.125f);
    EXPECT_FLOAT_EQ(Size(), 0);

    // The shader reads the size a frame after the tween wrote it.
    WallAt(0);
    // The opening takes 0.25 s; the extra frames cover noticing the wall and the delay before the
    // shader value follows.
    StepSeconds(0.25f + 2 * kFrame);
    EXPECT_TRUE(cutout->obstructed);
    EXPECT_NEAR(Size(), 0.25f, 1e-5f) << "open after 0.25 s";

    WallAt(50);
    StepSeconds(0.25f + 2 * kFrame);
    EXPECT_NEAR(Size(), 0, 1e-5f);

    WallAt(0);
    // Stops at less than half of the opening time, so the hole is only partly open when the wall
    // leaves.
    StepSeconds(0.1f);
    // Taken from the component, because the shader value lags a frame behind it.
    const float reached = cutout->cutoutSize;
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 0.25f);
    WallAt(50);
    Step();
    EXPECT_FALSE(cutout->fadeInTween.IsActive()) << "the opening is dropped";
    EXPECT_LE(cutout->cutoutSize, reached) << "closing starts from the size reached";
    StepSeconds(0.25f + kFrame);
    EXPECT_NEAR(Size(), 0, 1e-5f);

    player->transform()->SetPosition({3, 0, 2});
    Step();
    // The player has moved off centre, so following it would change the position; the comparison
    // with the first value is exact.
    EXPECT_EQ(Pos(), first) << "the hole's position is set once";
}

TEST_F(RenderBehavioursTest, MaterialsProfilesAndAPlayDelayedOneFrame) {
    auto* go = GameObject::Create("Crystal");
    // Components added to an inactive object do not wake yet, which leaves time to fill their
    // fields. The same is done for the volume below.
    go->SetActive(false);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sharedMaterial = engine::Material::Create("Sprite", "Plain");
    auto* multi = go->AddComponent<game::SpriteMultiMaterial>();
    multi->materials = {engine::Material::Create("Sprite", "Glow"), engine::Material::Create("Sprite", "Rim")};
    go->SetActive(true);
    // The list replaces the plain material instead of joining it: two entries remain, and the
    // first is what sharedMaterial returns.
    ASSERT_EQ(sprite->sharedMaterials().size(), 2u);
    EXPECT_EQ(sprite->sharedMaterial->name, "Glow");
    EXPECT_EQ(sprite->sharedMaterials()[1]->name, "Rim");

    auto* camera = GameObject::Create("Post");
    camera->SetActive(false);
    auto* volume = camera->AddComponent<engine::Volume>();
    auto* post = camera->AddComponent<game::PlatformPostProcessing>();
    post->volume = volume;
    post->highQuality = std::make_shared<engine::VolumeProfile>(engine::VolumeProfile{"High"});
    post->lowQuality = std::make_shared<engine::VolumeProfile>(engine::VolumeProfile{"Low"});
    camera->SetActive(true);
    ASSERT_TRUE(volume->profile);
    EXPECT_EQ(volume->profile->name, "Low");

    auto* sparks = GameObject::Create("Sparks");
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    // With its own autoplay off, the system can only be started by the prewarm component.
    ps->playOnAwake = false;
    sparks->AddComponent<game::ParticleManualPrewarm>();
    Step();
    EXPECT_FALSE(ps->isPlaying()) << "not in the first frame";
    Step();
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(RenderBehavioursTest, LocalizedLooksFollowTheLanguageAndKeepTheOldOneOnAFailedLoad) {
    auto& text = engine::Localization::Get();
    text.SelectLocale("en");
    // The string stored for each language is the name of the asset to show, so one key leads to a
    // different sprite per language.
    text.AddString("en", "signs", "sign.look", "SignEnglish");
    text.AddString("de", "signs", "sign.look", "SignGerman");
    auto* go = GameObject::Create("Sign");
    go->SetActive(false);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    auto* localMesh = go->AddComponent<game::LocalizedMesh>();
    localMesh->meshFilter = sprite;
    // A reference is a table name followed by a key, matching the strings added above.
    localMesh->mesh = {"signs", "sign.look"};
    auto* localTexture = go->AddComponent<game::LocalizedTexture>();
    localTexture->meshRenderer = mesh;
    localTexture->texture = {"signs", "sign.look"};
    go->SetActive(true);
    Step();
    EXPECT_EQ(sprite->sprite.name, "") << "the load completes a frame later";
    Step();
    EXPECT_EQ(sprite->sprite.name, "SignEnglish");
    EXPECT_EQ(mesh->sprite.name, "SignEnglish");
    text.SelectLocale("de");
    // A change of language starts a new load, which again needs its extra frame before the look
    // changes.
    Step(2);
    EXPECT_EQ(sprite->sprite.name, "SignGerman");
    EXPECT_EQ(mesh->sprite.name, "SignGerman");

    localMesh->mesh = {"signs", "sign.missing"};
    // Changing the reference does nothing by itself, so the load is started by hand. The key
    // exists in no language; the old sprite must stay and the failure be logged.
    localMesh->Load();
    Step(2);
    EXPECT_EQ(sprite->sprite.name, "SignGerman");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, game::LocalizedAssetSetter::LoadFailed));

    go->SetActive(false);  // a disabled look does not follow the language
    text.SelectLocale("en");
    Step(2);
    EXPECT_EQ(mesh->sprite.name, "SignGerman");
}

}  // namespace
