/*
 * Checks the in-game codex by building its whole information screen on the game's content and
 * comparing what the item, effect and creature pages show with the data behind them. SetUp loads
 * the content, puts a LootManager in a scene and then builds the screen, an order that matters
 * because item lookups go through LootManager. A typical test edits registry assets or inventory
 * entries, calls a page method such as SetItem, Refresh or Display, and reads the widgets back.
 * Where a fade or an animation is involved, it steps simulated time between the change and the
 * check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorControllerAsset.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Interfaces/IEffect.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Templates/InformationScreenTemplate.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/EffectPopup.h"
#include "game/UI/EffectsList.h"
#include "game/UI/EffectsListElement.h"
#include "game/UI/EnemyFrame.h"
#include "game/UI/EnemyFrameManager.h"
#include "game/UI/EnemyPopup.h"
#include "game/UI/InfoPopup.h"
#include "game/UI/Popup.h"
#include "game/UI/InformationUIInitialiser.h"
#include "game/UI/InventoryItemUIFrame.h"
#include "game/UI/InventoryUI.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

using namespace game;
using CV = LevelManager::CaveVariants;

namespace {

// The codex on the game's content, with its own inventory state.
class CodexTest : public testing_support::TestWorld {
protected:
    // Filled in by the template callback in SetUp, so its members can be used only after the
    // screen has been instantiated.
    InformationScreen screen;
    Inventory* inventory = nullptr;
    EffectsDatabase* effects = nullptr;

    // The steps build on each other: the registry lookups need the loaded content, and the scene
    // with LootManager has to exist before the screen is instantiated. The closing two frames let
    // the new objects start up before a test touches them.
    void SetUp() override {
        LoadGameContent();
        auto& reg = engine::AssetRegistry::Get();
        inventory = reg.Find<Inventory>("PlayerInventory");
        effects = reg.Find<EffectsDatabase>("EffectsDatabase");
        // The state list is replaced before the database becomes the instance, so the screen built
        // further down finds the states already in place.
        effects->effectStates = effects->CreateEffectStates();
        effects->MakeInstance();
        world().RegisterScene("Codex", [] {
            auto* go = engine::GameObject::Create("Loot");
            go->AddComponent<LootManager>();
        });
        world().LoadSceneNow("Codex");
        // The callback captures the fixture by reference and hands the built screen back through
        // the member, as Instantiate itself is not asked for it.
        world().Instantiate(engine::Template{"Codex", [&](engine::GameObject& go) { screen = InformationScreenTemplate::Build(go.transform()); }});
        Step(2);
    }
    ItemScriptableObject* Item(const std::string& id) { return LootManager::GetItemScriptableObject(id); }
    // Keeps the order of the marker list, which matters because the results are compared as whole
    // vectors. Null handles and inactive markers are left out.
    std::vector<std::string> Shown(const std::vector<std::pair<CV, engine::Handle<engine::GameObject>>>& markers) {
        std::vector<std::string> out;
        for (auto& [cave, m] : markers)
            if (m && m->activeSelf()) out.push_back(m->name);
        return out;
    }
};

TEST_F(CodexTest, AnItemIsKnownOnceTheInventoryHasItsEntryWhateverTheCount) {
    struct Case {
        const char* id;
        int count;  // -1: no entry
        bool known;
        const char* desc;  // nullptr: the item's own
    } cases[] = {
        {"copper_ore", 0, true, nullptr},
        {"copper_ore", 5, true, nullptr},
        {"iron_ore", -1, false, "???"},
        {"iron_ingot", -1, false, "Smelt its ore at the forge to learn about it."},
    };
    for (auto& c : cases) {
        inventory->InventoryDictionary.clear();
        // The dictionary was just cleared, so skipping this insertion is what makes the item
        // unknown. A plain operator[] read here would add an entry and change the case.
        if (c.count >= 0) inventory->InventoryDictionary[c.id] = InventoryItemData(c.count, false);
        ItemScriptableObject* item = Item(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        screen.itemPage->SetItem(item);
        // White leaves the icon's own colours as they are; opaque black turns it into a
        // silhouette.
        engine::Color want = c.known ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
        EXPECT_EQ(screen.itemPage->itemIcon->color, want) << c.id;
        EXPECT_EQ(screen.itemPage->itemName->text, c.known ? item->ItemName() : "??") << c.id;
        EXPECT_EQ(screen.itemPage->itemDesc->text, c.desc ? c.desc : item->ItemDesc()) << c.id;
        // The outline takes the rarity colour in all four cases, so an unknown item still gives
        // its rarity away.
        EXPECT_EQ(screen.itemPage->itemIcon->ownMaterial().GetColor(InfoPopup::OUTLINE_COLOR),
                  LootManager::Instance()->GetRarityColor(item->itemRarity));
    }
}

// With multiple set, the flag set decides and the single location is ignored: 4 | 16 lights Jungle
// and Lava, although the location says Default. Otherwise the single location decides, where All
// lights the five cave markers but not Marker_Nowhere, and None lights only Marker_Nowhere.
TEST_F(CodexTest, LocationMarkersFollowTheItemsCaves) {
    ItemScriptableObject* item = Item("copper_ore");
    struct Case {
        bool multiple;
        LevelManager::CaveVariantsMultiple set;
        CV location;
        std::vector<std::string> shown;
    } cases[] = {
        {true, static_cast<LevelManager::CaveVariantsMultiple>(4 | 16), CV::Default, {"Marker_Jungle", "Marker_Lava"}},
        {false, {}, CV::All, {"Marker_Default", "Marker_Dungeon", "Marker_Jungle", "Marker_Frozen", "Marker_Lava"}},
        {false, {}, CV::Frozen, {"Marker_Frozen"}},
        {false, {}, CV::None, {"Marker_Nowhere"}},
    };
    for (auto& c : cases) {
        // Markers left over from the last item must not survive either.
        for (auto& [cave, m] : screen.itemPage->itemLocations) m->SetActive(true);
        // These writes go to the item asset itself, so SetItem has to come after all three to see
        // the case's values.
        item->multipleLocations = c.multiple;
        item->itemLocations = c.set;
        item->itemLocation = c.location;
        screen.itemPage->SetItem(item);
        EXPECT_EQ(Shown(screen.itemPage->itemLocations), c.shown);
    }
}

// The close and the second open happen without a frame between them, so the closing fade is still
// pending when the page opens again. If it were left running it would pull the outline down to 0
// on an open page; 0.6 s is long enough for either fade to finish.
TEST_F(CodexTest, OpeningTheItemPageStopsAFadeStillPendingFromTheLastClose) {
    screen.itemPage->OpenPopup();
    screen.itemPage->ClosePopup();
    screen.itemPage->OpenPopup();
    StepSeconds(0.6f);
    EXPECT_EQ(screen.itemPage->OutlineAlpha(), 1);
    screen.itemPage->ClosePopup();
    StepSeconds(0.6f);
    EXPECT_EQ(screen.itemPage->OutlineAlpha(), 0);
}

// A badge needs an entry that is unviewed and has a count above zero. Of the three entries, the
// two ores qualify and copper_ingot with 0 does not. Opening one item's info clears that badge
// alone, and ViewAll clears the rest and hides its own button.
TEST_F(CodexTest, BadgesShowForUnseenItemsUntilLookedAtOrAllSeen) {
    inventory->InventoryDictionary.clear();
    inventory->InventoryDictionary["copper_ore"] = InventoryItemData(3, false);
    inventory->InventoryDictionary["iron_ore"] = InventoryItemData(2, false);
    inventory->InventoryDictionary["copper_ingot"] = InventoryItemData(0, false);
    screen.inventory->Open();
    // Finds the frame by item id on each call, so it reads the badge's current state. An id
    // without a frame also gives false.
    auto badge = [&](const std::string& id) {
        for (auto& f : screen.inventory->items)
            if (f->item->itemId == id) return f->alertIndicator->IsActive();
        return false;
    };
    EXPECT_TRUE(badge("copper_ore"));
    EXPECT_FALSE(badge("copper_ingot"));  // none held
    EXPECT_TRUE(screen.inventory->viewAll->gameObject()->activeSelf());
    // One call has three effects checked below: the badge goes out, the viewed flag is written to
    // the inventory entry, and the item page is filled although the test never calls it directly.
    screen.inventory->OpenInfo(Item("copper_ore"));
    EXPECT_FALSE(badge("copper_ore"));
    EXPECT_TRUE(inventory->InventoryDictionary["copper_ore"].viewed);
    EXPECT_EQ(screen.itemPage->itemName->text, Item("copper_ore")->ItemName());  // through the channel
    screen.inventory->ViewAll();
    EXPECT_FALSE(badge("iron_ore"));
    EXPECT_FALSE(screen.inventory->viewAll->gameObject()->activeSelf());
}

// A fixed-value effect that belongs to no database, used to drive the effects list with something
// it has no stored state for.
struct LooseEffect : IEffect {
    bool IsActive() const override { return false; }
    std::string GetIcon() const override { return "Icon"; }
    std::string GetItemIcon() const override { return "Icon"; }
    std::string GetEffectIcon() const override { return ""; }
    std::string GetName() const override { return "Loose"; }
    std::string GetDesc() const override { return "Not in the registry"; }
    std::string GetValue() const override { return "1"; }
    float GetProgress() const override { return 0; }
    bool ContributeAchievement() const override { return false; }
};

// Walks one list through its states in order: the first element is unlocked and chosen, the second
// stays locked until it is given another effect. Later checks depend on the earlier clicks, so the
// steps cannot be reordered.
TEST_F(CodexTest, ChoosingAMetEffectMarksItSeenDimsTheOthersAndIgnoresRepeatsAndLockedOnes) {
    // Both elements are indexed directly below, so a shorter list must stop the test here.
    ASSERT_GE(screen.effects->elements.size(), 2u);
    EffectsListElement* first = screen.effects->elements[0].Get();
    EffectsListElement* second = screen.effects->elements[1].Get();
    EffectData* state = EffectsList::StateOf(first->effect);
    ASSERT_NE(state, nullptr);
    // Writing the state does not redraw anything by itself; the Refresh that follows makes the
    // element show its alert.
    state->unlocked = true;
    screen.effects->Refresh();
    EXPECT_TRUE(first->alert->IsActive());
    EXPECT_EQ(second->icon->color, second->offColor);
    second->OnClick();  // locked
    EXPECT_FALSE(screen.effects->activeEffect);
    first->OnClick();
    EXPECT_TRUE(state->viewed);
    EXPECT_FALSE(first->alert->IsActive());
    // Choosing leaves the chosen element at full alpha and drops the other one to a quarter.
    EXPECT_EQ(first->canvasGroup->alpha, 1);
    EXPECT_EQ(second->canvasGroup->alpha, 0.25f);
    EXPECT_EQ(screen.effectPage->effectName->text, first->effect->GetName());
    // Gives the panel shown before any choice time to fade out completely.
    StepSeconds(0.3f);
    EXPECT_EQ(screen.effects->defaultPanel->alpha, 0);
    // A marker value: a choice would set the alpha to 1 again, so finding 0.5 after the click
    // proves that the repeated click did nothing.
    first->canvasGroup->alpha = 0.5f;
    first->OnClick();  // the chosen one again: nothing
    EXPECT_EQ(first->canvasGroup->alpha, 0.5f);

    // An effect the registry does not list counts as met and writes nothing.
    LooseEffect loose;
    size_t states = effects->effectStates.size();
    // Gives the locked element an effect without a stored state. The same element that refused its
    // click before now accepts it, and the number of states stays the same because none is created
    // for it.
    second->Setup(&loose, screen.effects);
    second->OnClick();
    EXPECT_EQ(screen.effects->activeEffect.Get(), second);
    EXPECT_EQ(effects->effectStates.size(), states);
    EXPECT_EQ(screen.effectPage->effectName->text, "Loose");
    EXPECT_FALSE(screen.effectPage->effectIcon->gameObject()->activeSelf());
}

// One creature asset is reshaped for each row. Progress is the kill count over the target of 10,
// so 3 kills give "3/10" and 0.3, while 10 kills replace the text and fill the slider.
// Invulnerable, unmet and uncounted creatures hide the progress block.
TEST_F(CodexTest, CreaturePagesShowProgressStatsAndSilhouettes) {
    auto& reg = engine::AssetRegistry::Get();
    auto* e = reg.Create<EnemyAttributesScriptableObject>("Test Creature");
    auto* kills = reg.Create<IntVariable>("Test Kills");
    auto* met = reg.Create<BoolVariable>("Test Met");
    e->enemyName = "test";
    e->targetKillCount = 10;
    struct Case {
        const char* name;
        bool hasKills, hasMet, metValue, invulnerable;
        int killCount;
        const char* progress;
        float slider;
        bool progressShown;
        const char* health;
        const char* title;  // nullptr: the creature's own name
    } cases[] = {
        {"three of ten", true, true, true, false, 3, "3/10", 0.3f, true, "10", nullptr},
        {"target reached", true, true, true, false, 10, "Hunted down", 1, true, "10", nullptr},
        {"invulnerable", true, true, true, true, 3, "3/10", 0.3f, false, "-", nullptr},
        {"not met", true, true, false, false, 3, "3/10", 0.3f, false, "10", "???"},
        {"no kill count", false, true, true, false, 0, "", 0, false, "10", nullptr},
    };
    for (auto& c : cases) {
        // Null pointers stand for a creature without that variable, which differs from a variable
        // holding 0 or false.
        e->killCount = c.hasKills ? kills : nullptr;
        e->unlocked = c.hasMet ? met : nullptr;
        met->value = c.metValue;
        kills->value = c.killCount;
        e->invulnerable = c.invulnerable;
        e->maxHealth = 10;
        // Puts the widgets into a known state that differs from the expected one where it can, so
        // a value left by the previous row cannot pass for one that Display wrote. The root is
        // switched on so that only Display can have hidden it.
        screen.creaturePage->progressRoot->SetActive(true);
        screen.creaturePage->progressText->text = "";
        screen.creaturePage->progressSlider->SetValueWithoutNotify(0);
        screen.creaturePage->Display(e);
        EXPECT_EQ(screen.creaturePage->progressRoot->activeSelf(), c.progressShown) << c.name;
        // Without a kill count only the hidden block is checked, and the row's progress text and
        // slider value are not used. With one, text and slider are filled in even when the block
        // is hidden.
        if (c.hasKills) {
            EXPECT_EQ(screen.creaturePage->progressText->text, c.progress) << c.name;
            EXPECT_FLOAT_EQ(screen.creaturePage->progressSlider->value(), c.slider) << c.name;
        }
        EXPECT_EQ(screen.creaturePage->healthText->text, c.health) << c.name;
        EXPECT_EQ(screen.creaturePage->enemyName->text, c.title ? c.title : e->EnemyName()) << c.name;
    }
    // In the grid: no unlocked flag counts as met; no kill count never finishes.
    EnemyFrame* frame = screen.creatures->enemyFrames.front().Get();
    // Borrows an existing frame for the test creature, so Refresh has to be called after each
    // change to the asset.
    frame->enemyAttributes = e;
    e->unlocked = nullptr;
    e->killCount = nullptr;
    screen.creatures->Refresh();
    EXPECT_EQ(frame->enemyIcon->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(frame->finishedBorder->gameObject()->activeSelf());
    // The two marks are independent: with 10 of 10 kills the finished border shows even though the
    // unmet creature's icon stays black.
    e->unlocked = met;
    met->value = false;
    e->killCount = kills;
    kills->value = 10;
    screen.creatures->Refresh();
    EXPECT_EQ(frame->enemyIcon->color, (engine::Color{0, 0, 0, 1}));
    EXPECT_TRUE(frame->finishedBorder->gameObject()->activeSelf());
}

// Cave values may repeat between neighbours but must not fall, and creatures placed in no cave are
// kept out. The grid has one frame for each creature in the loaded list.
TEST_F(CodexTest, TheGridListsTheFoldersCreaturesByCaveThenOrder) {
    auto list = EnemyFrameManager::LoadEnemies();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(screen.creatures->enemyFrames.size(), list.size());
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_LE(static_cast<int>(list[i - 1]->caveVariant), static_cast<int>(list[i]->caveVariant));
        EXPECT_NE(list[i]->caveVariant, CV::None);
    }
}

// The page's preview walks the creature, shows an attack now and then, and
// holds a met-not creature still as a silhouette.
TEST_F(CodexTest, ACreaturesPreviewPlaysItsAnimationUntilThePageCloses) {
    using E = EnemyAttributesScriptableObject;
    auto& reg = engine::AssetRegistry::Get();
    // A two-frame walk, so the preview visibly moves.
    auto* steps = reg.Create<engine::SpriteAnimation>("Preview Steps");
    // Two frames at 8 per second make a loop of 0.25 s.
    steps->fps = 8;
    steps->frames = {engine::Sprite{"StepA"}, engine::Sprite{"StepB"}};
    auto* controller = reg.Create<engine::AnimatorControllerAsset>("Preview Controller");
    // These are the parameters the test reads back from the animator, so the controller has to
    // declare them.
    controller->floats = {"MoveMagnitude"};
    controller->bools = {"IsAttacking", "IsJumping"};
    // The three states share one motion, so the state name and the parameters, not the sprites,
    // tell walking from attacking.
    for (const char* state : {"Idle", "Walk", "Attack"}) {
        engine::AnimatorControllerAsset::StateDef def;
        def.name = state;
        def.motion = steps;
        controller->states.push_back(def);
    }
    E* walker = reg.Create<E>("Preview Walker");
    walker->enemyName = "walker";
    walker->enemyAnimationController = controller;
    walker->movementType = E::MovementTypes::Walk;
    walker->attackType = E::Melee;
    walker->playAttackAnimation = true;
    walker->attackDuration = 0.5f;
    E* jumper = reg.Create<E>("Preview Jumper");
    jumper->enemyName = "jumper";
    jumper->enemyAnimationController = controller;
    jumper->movementType = E::MovementTypes::Jump;
    // Both creatures point to this one flag, so a single write changes whether either counts as
    // met.
    auto* met = engine::AssetRegistry::Get().Create<BoolVariable>("Preview Met");
    walker->unlocked = met;
    jumper->unlocked = met;
    EnemyPopup* page = screen.creaturePage;
    engine::Animator* animator = page->iconAnimator.Get();
    ASSERT_NE(animator, nullptr);

    met->value = true;
    page->Display(walker);
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(animator->GetFloat(EnemyPopup::MoveMagnitude), 1);
    EXPECT_EQ(animator->speed, 1);
    std::set<std::string> seen;
    // The walking phase lasts the clip's length times the number of walk cycles, read from the
    // page so that the test follows its setting.
    float walk = animator->GetCurrentAnimatorStateInfo().length * static_cast<float>(page->walkAnimCycles);
    // Stops two frames before the phase should end, which keeps frame rounding from reaching into
    // the attack. The four frames stepped after the loop then carry the preview across that
    // boundary.
    for (float t = 0; t < walk - 2 * kFrame; t += kFrame) {
        Step();
        // The page's icon follows the animated sprite renderer by sprite name, and must match it
        // on every frame.
        EXPECT_EQ(page->enemyIcon->sprite, page->enemySpriteRenderer->sprite.name);
        EXPECT_FALSE(animator->GetBool(EnemyPopup::IsAttacking)) << "walks first";
        seen.insert(page->enemyIcon->sprite);
    }
    EXPECT_GT(seen.size(), 1u) << "the preview is animated";
    StepSeconds(4 * kFrame);
    EXPECT_TRUE(animator->GetBool(EnemyPopup::IsAttacking)) << "then shows its attack";
    StepSeconds(walker->attackDuration);
    EXPECT_FALSE(animator->GetBool(EnemyPopup::IsAttacking));

    // Closed: the loop ends at its next step and attacks no more.
    page->popup->Hide();
    bool attacked = false;
    // Covers two full rounds of walking and attacking, so a loop that had survived the close would
    // have attacked within it.
    for (float t = 0; t < 2 * (walk + walker->attackDuration); t += kFrame) {
        Step();
        attacked = attacked || animator->GetBool(EnemyPopup::IsAttacking);
    }
    EXPECT_FALSE(attacked);

    met->value = false;
    page->Display(walker);
    Step();
    // The creature is held still by an animator speed of 0, compared with 1 for a met one.
    EXPECT_EQ(animator->speed, 0);
    std::string still = page->enemyIcon->sprite;
    EXPECT_FALSE(still.empty());
    StepSeconds(0.5f);
    EXPECT_EQ(page->enemyIcon->sprite, still) << "an unmet creature stands still";

    met->value = true;
    page->Display(jumper);
    Step();
    EXPECT_TRUE(animator->GetBool(EnemyPopup::IsJumping));
}

// The pages clip only while the codex shows.
TEST_F(CodexTest, ThePagesMasksAreOnOnlyWhileTheCodexShows) {
    ASSERT_NE(screen.switcher, nullptr);
    ASSERT_EQ(screen.switcher->rectMasks.size(), 3u);
    auto masksOn = [&] {
        int on = 0;
        // Each enabled mask adds 1 and an empty handle adds 0.
        for (auto& m : screen.switcher->rectMasks) on += m && m->enabled();
        return on;
    };
    EXPECT_EQ(masksOn(), 0);
    screen.popup->Display();
    EXPECT_EQ(masksOn(), 3);
    screen.popup->Hide();
    StepSeconds(2);
    EXPECT_EQ(masksOn(), 0);
}

}  // namespace
