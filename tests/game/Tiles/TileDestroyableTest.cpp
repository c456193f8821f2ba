// Minable tiles: hits, the break, its order of effects, and breaking once.
#include "TileFixture.h"

#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/render/ParticleSystem.h"
#include "game/Misc/Outlinable.h"
#include "game/UI/Healthbar.h"

namespace tile_test {
namespace {

TEST_F(TileTest, HitsWearTheTileDownAndTheBreakClearsItsCellOnce) {
    MakeGrid({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    Cell* cell = CellOf(t);
    ASSERT_NE(cell, nullptr);
    struct Hit {
        float damage;
        float hitPointsAfter;
        size_t breaks;
    };
    const Hit hits[] = {{1, 2, 0}, {1.5f, 0.5f, 0}, {0.5f, 0, 1}, {5, 0, 1}};
    for (const Hit& h : hits) {
        t->OnDamage(h.damage);
        EXPECT_FLOAT_EQ(t->hitPoints, h.hitPointsAfter) << h.damage;
        EXPECT_EQ(broken->size(), h.breaks) << h.damage;
    }
    EXPECT_EQ(cell->Tile, Cell::Tiles::Empty);
    EXPECT_FALSE(LevelManager::Tiles.Contains({2, 1}));
    EXPECT_TRUE(t->disabled);
    EXPECT_EQ(t->transform()->position(), LevelManager::DisabledPosition);
    EXPECT_FALSE(t->CanBeDamaged());
    ASSERT_EQ(broken->size(), 1u);
    EXPECT_EQ((*broken)[0].tile, t);
    EXPECT_EQ((*broken)[0].cell, cell);
    EXPECT_TRUE(LevelManager::HasMined);
}

TEST_F(TileTest, ABrokenTileRefusesEveryHitUntilItIsSetUpAgain) {
    MakeGrid({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    Cell* cell = CellOf(t);
    t->isOverwrite = true;  // an overwrite stays where it is when broken
    t->DealDamage(cell, 10, false, false);
    ASSERT_EQ(broken->size(), 1u);
    t->DealDamage(cell, 10, false, false);
    t->OnDamage(10);
    t->OnDamageNoChain(10);
    t->OnInteract(cell, 10.0f);
    EXPECT_FALSE(t->CanBeDamaged());
    EXPECT_EQ(broken->size(), 1u);
    t->Init(&rock);
    EXPECT_TRUE(t->CanBeDamaged());
    EXPECT_FLOAT_EQ(t->hitPoints, 3);
}

TEST_F(TileTest, APickaxeHitOnAnEmptiedCellDoesNothing) {
    MakeGrid({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    Cell* cell = CellOf(t);
    cell->ClearTile();
    t->OnInteract(cell, 100.0f);
    EXPECT_FLOAT_EQ(t->hitPoints, 3);
    EXPECT_TRUE(broken->empty());
}

TEST_F(TileTest, DisableObjectParksOnce) {
    MakeGrid({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    t->DisableObject();
    EXPECT_EQ(t->transform()->position(), LevelManager::DisabledPosition);
    t->transform()->SetPosition({1, 0, 1});
    t->DisableObject();
    EXPECT_EQ(t->transform()->position(), (engine::Vector3{1, 0, 1}));
    EXPECT_FALSE(t->meshRenderer->enabled());
    EXPECT_FALSE(t->col->enabled());
}

// Bars are made at a tile's first surviving hit only, so a floor of untouched
// tiles carries none; a pooled tile keeps its bar for its next cell.
TEST_F(TileTest, AHealthBarAppearsAtTheFirstHitTheTileSurvivesAndTravelsWithIt) {
    game::CaveTemplates::Register();
    MakeGrid({"######", "#.RR.#", "######"});
    auto barsUnder = [](TileDestroyable* t) {
        int n = 0;
        for (engine::Transform* c : t->transform()->children()) n += c->gameObject()->GetComponent<game::Healthbar>() != nullptr;
        return n;
    };
    shared->healthbarTemplate = game::TemplateRegistry::Find(game::CaveTemplates::Healthbar);
    TileDestroyable* once = tiles[0];
    TileDestroyable* twice = tiles[1];

    once->OnDamage(5);  // breaks at once: no bar
    EXPECT_EQ(barsUnder(once), 0);
    EXPECT_EQ(once->GetHealthbar(), nullptr);

    EXPECT_EQ(twice->GetHealthbar(), nullptr);
    twice->OnDamage(1);
    game::Healthbar* bar = twice->GetHealthbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(barsUnder(twice), 1);
    EXPECT_TRUE(bar->canvas->enabled());
    EXPECT_FLOAT_EQ(bar->max, 3);
    EXPECT_FLOAT_EQ(bar->current, 2);
    const engine::Vector3 above = twice->transform()->position() + engine::Vector3{0, 1, 0.55f};
    EXPECT_LT((bar->transform()->position() - above).magnitude(), 1e-4f);
    StepSeconds(0.3f);
    EXPECT_NEAR(bar->bar->fillAmount, 2.0f / 3.0f, 1e-5f);

    twice->DisableObject();
    EXPECT_FALSE(bar->canvas->enabled());
    twice->transform()->SetPosition(LevelManager::GetWorldPosition(4, 1));
    twice->Init(&rock);
    EXPECT_FALSE(bar->canvas->enabled()) << "hidden again until the next hit";
    EXPECT_FLOAT_EQ(bar->current, 3);
    twice->OnDamage(2);
    EXPECT_EQ(twice->GetHealthbar(), bar);
    EXPECT_EQ(barsUnder(twice), 1);
    EXPECT_TRUE(bar->canvas->enabled());
    EXPECT_FLOAT_EQ(bar->current, 1);
    const engine::Vector3 moved = twice->transform()->position() + engine::Vector3{0, 1, 0.55f};
    EXPECT_LT((bar->transform()->position() - moved).magnitude(), 1e-4f);
}

TEST_F(TileTest, TheHoverOutlineIsMadeAtTheFirstHoverAndLeavesTheParticlesOut) {
    UseLootManager();
    engine::GameObject* go = engine::World::Get().Instantiate(*game::TemplateRegistry::Find(game::CaveTemplates::Tile));
    auto* tile = go->GetComponent<TileDestroyable>();
    // The cave's tiles share their break effect; a particle child of the tile's own must still stay unoutlined.
    engine::GameObject::Create("Break", go->transform())->AddComponent<engine::ParticleSystem>();
    Step();
    tile->OnStopHover();
    EXPECT_EQ(go->GetComponent<game::Outlinable>(), nullptr) << "nothing until aimed at";
    tile->OnHover();
    auto* outline = go->GetComponent<game::Outlinable>();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->RendererCount(), 1u) << "the rock, not its break particles";
    EXPECT_EQ(tile->meshRenderer->renderingLayerMask, 1u | 4u);
    for (auto* ps : go->GetComponentsInChildren<engine::ParticleSystem>()) EXPECT_EQ(ps->renderingLayerMask, 1u);
    Step();  // its own start finds the same renderer again
    tile->OnStopHover();
    EXPECT_EQ(tile->meshRenderer->renderingLayerMask, 1u);
    tile->OnHover();
    EXPECT_EQ(tile->meshRenderer->renderingLayerMask, 1u | 4u);
    EXPECT_EQ(go->GetComponents<game::Outlinable>().size(), 1u);
}

// A cave tile is one object: its sprite is its model, and the hit punch and
// the bomb's shake size the sprite as they scaled a model object before.
TEST_F(TileTest, ATemplateTilesSpriteTakesThePunchAsAModelWouldAndRestsWhenRemade) {
    game::CaveTemplates::Register();
    MakeGrid({"#####", "#...#", "#####"});
    engine::GameObject* go = engine::World::Get().Instantiate(*game::TemplateRegistry::Find(game::CaveTemplates::Tile));
    auto* tile = go->GetComponent<TileDestroyable>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(go->transform()->childCount(), 0);
    EXPECT_EQ(tile->Model(), nullptr);
    ASSERT_EQ(tile->meshRenderer, go->GetComponent<engine::SpriteRenderer>());
    go->transform()->SetPosition(LevelManager::GetWorldPosition(2, 1));
    LevelManager::LevelGrid.At(2, 1).Tile = Cell::Tiles::Environment;
    tile->Init(&rock);
    const engine::Vector2 rest = tile->meshRenderer->WorldSize();

    // What a model object's punch draws, frame by frame.
    auto* reference = engine::GameObject::Create("Reference");
    auto* model = engine::GameObject::Create("Model", reference->transform());
    auto* drawn = model->AddComponent<engine::SpriteRenderer>();
    drawn->size = tile->meshRenderer->size;
    const float punch = tile->Config().scaleSize;
    // The second hit plays the first one's punch again, and the third cuts it off.
    for (int hit = 0; hit < 3; ++hit) {
        SCOPED_TRACE(hit);
        engine::Tweens::Complete(model->transform());
        engine::Tweens::PunchScale(model->transform(), {punch, punch, punch}, tile->Config().scaleTime, 1, 1);
        tile->DealDamage(CellOf(tile), 0.5f, false, true);
        bool moved = false;
        for (int frame = 0; frame < (hit == 1 ? 5 : 20); ++frame) {
            Step();
            const engine::Vector2 a = tile->meshRenderer->WorldSize(), b = drawn->WorldSize();
            EXPECT_NEAR(a.x, b.x, 1e-5f) << frame;
            EXPECT_NEAR(a.y, b.y, 1e-5f) << frame;
            moved = moved || std::fabs(a.x - rest.x) > 0.01f;
        }
        EXPECT_TRUE(moved);
    }
    EXPECT_NEAR(tile->meshRenderer->WorldSize().x, rest.x, 1e-5f);

    // The bomb's endless shake stops, at rest, when the tile is made anew.
    tile->ShakeModel(1, {0.1f, 0.1f, 0.1f}, 5).SetLoops(-1);
    Step(5);
    EXPECT_GT(std::fabs(tile->meshRenderer->size.x - rest.x), 1e-4f);
    tile->Init(&rock);
    Step(5);
    EXPECT_EQ(tile->meshRenderer->size, (engine::Vector2{rest.x, rest.y}));
    tile->ShowModel(false);
    EXPECT_FALSE(tile->meshRenderer->enabled());
    EXPECT_TRUE(go->activeSelf());
}

// Tiles of the template share one copy of their fixed part, looked up again
// once the content changes, so no tile keeps a freed asset.
TEST_F(TileTest, TemplateTilesShareTheirFixedPartUntilTheContentChanges) {
    game::CaveTemplates::Register();
    const engine::Template& tmpl = *game::TemplateRegistry::Find(game::CaveTemplates::Tile);
    auto* gambler = engine::AssetRegistry::Get().Create<game::SkillSO>("Skill gambler1");
    auto* first = engine::World::Get().Instantiate(tmpl)->GetComponent<TileDestroyable>();
    auto* second = engine::World::Get().Instantiate(tmpl)->GetComponent<TileDestroyable>();
    ASSERT_NE(first->shared, nullptr);
    EXPECT_EQ(first->shared, second->shared);
    EXPECT_EQ(first->Config().gamblerSkill1, gambler);
    EXPECT_NE(first->Config().healthbarTemplate, nullptr);

    engine::AssetRegistry::Reset();
    auto* reloaded = engine::AssetRegistry::Get().Create<game::SkillSO>("Skill gambler1");
    auto* third = engine::World::Get().Instantiate(tmpl)->GetComponent<TileDestroyable>();
    EXPECT_NE(third->shared, first->shared);
    EXPECT_EQ(third->Config().gamblerSkill1, reloaded);
}

// A kind glows on the sprite of its tile set up last, whether its tiles are
// set up in one frame (a floor) or over several, with one glow running.
TEST_F(TileTest, AKindGlowsOnTheTileSetUpLastWithOneGlowRunning) {
    rock.glow = true;
    rock.glowDuration = 0.5f;
    MakeGrid({"#####", "#RRR#", "#####"});  // three set up in one frame
    std::vector<std::shared_ptr<engine::Material>> looks;
    for (TileDestroyable* t : tiles) {
        looks.push_back(engine::Material::Create());
        t->meshRenderer->sharedMaterial = looks.back();
    }
    auto& service = engine::World::Get().System<engine::TweenSystem>();
    const int running = service.ActiveCount();
    // Which tile's sprite glows after each step: the floor's last tile, one
    // set up again a frame later, and (a kind that does not glow taking the
    // glowing tile) still that one.
    game::TileScriptableObject dull;
    dull.maxHitPoints = 3;
    struct Case {
        const char* what;
        TileDestroyable* setUp;
        game::TileScriptableObject* as;
        size_t glowing;
    };
    const Case cases[] = {{"the floor", nullptr, nullptr, 2},
                          {"set up again later", tiles[0], &rock, 0},
                          {"taken by a dull kind", tiles[1], &dull, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp) c.setUp->Init(c.as);
        for (auto& m : looks) m->SetFloat(TileDestroyable::EmissionGlow, -1);
        float last = -1;
        bool changed = false;
        for (int frame = 0; frame < 12; ++frame) {
            Step();
            const float v = looks[c.glowing]->GetFloat(TileDestroyable::EmissionGlow);
            EXPECT_GE(v, rock.glowValues.x - 1e-4f);
            EXPECT_LE(v, rock.glowValues.y + 1e-4f);
            changed = changed || (last >= 0 && v != last);
            last = v;
        }
        EXPECT_TRUE(changed);
        for (size_t i = 0; i < looks.size(); ++i)
            if (i != c.glowing) {
                EXPECT_EQ(looks[i]->GetFloat(TileDestroyable::EmissionGlow), -1) << i;
            }
        EXPECT_EQ(service.ActiveCount(), running);
    }
}

// What a kind sets off at the break is what it held when the tile was set up.
TEST_F(TileTest, TheBreakSetsOffWhatTheKindHeldAtSetUp) {
    MakeGrid({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    int tokens[2] = {};
    auto* powerRock = reinterpret_cast<game::PowerRocks*>(&tokens[0]);
    auto* achievement = reinterpret_cast<game::ManualAchievementTrigger*>(&tokens[1]);
    std::vector<const void*> fired;
    TileDestroyable::statics.hooks.triggerPowerRock = [&](game::PowerRocks* r, engine::Vector3, game::PowerRocksGameEvent*) {
        fired.push_back(r);
    };
    TileDestroyable::statics.hooks.fireAchievement = [&](game::ManualAchievementTrigger* a) { fired.push_back(a); };
    struct Case {
        const char* what;
        game::PowerRocks* rockAtSetUp;
        game::ManualAchievementTrigger* achievementAtSetUp;
        std::vector<const void*> fires;
    };
    const std::vector<Case> cases = {{"neither", nullptr, nullptr, {}},
                                     {"both", powerRock, achievement, {achievement, powerRock}},
                                     {"the rock alone", powerRock, nullptr, {powerRock}},
                                     {"neither again", nullptr, nullptr, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rock.powerRock = c.rockAtSetUp;
        rock.destroyAchievement = c.achievementAtSetUp;
        t->Init(&rock);
        // Set after the set-up: this tile keeps what it copied.
        rock.powerRock = powerRock;
        rock.destroyAchievement = achievement;
        fired.clear();
        t->DealDamage(CellOf(t), 10, false, true);
        EXPECT_EQ(fired, c.fires);
        t->transform()->SetPosition(LevelManager::GetWorldPosition(2, 1));
        LevelManager::LevelGrid.At(2, 1).Tile = Cell::Tiles::Environment;
    }
    TileDestroyable::statics.hooks = {};
}

}  // namespace
}  // namespace tile_test
