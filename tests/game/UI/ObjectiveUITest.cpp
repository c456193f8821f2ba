/*
 * These tests drive the objective banner through a scripted clock and read back its text, colours,
 * position and scale. The fixture builds a small canvas with the banner and a separate centre
 * marker, sets the level variant to Default and the floor to 3, and lets one frame pass. A test
 * then picks the static LevelManager variants, calls one of the Display methods and steps time to
 * chosen points of the animation. The variants are shared static state, so a test that depends on
 * a particular one has to set it before the call that reads it.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Managers/LevelManager.h"
#include "game/UI/ObjectiveUI.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LevelManager;
using game::ObjectiveUI;

namespace {

class ObjectiveUITest : public testing_support::TestWorld {
protected:
    game::IntVariable* floor = AssetRegistry::Get().Create<game::IntVariable>("Floor");
    ObjectiveUI* banner = nullptr;
    Text* label = nullptr;
    RectTransform* rect = nullptr;
    RectTransform* center = nullptr;
    const Color bg{0.1f, 0.2f, 0.3f, 0.8f};

    ObjectiveUITest() {
        LevelManager::LevelVariant = LevelManager::LevelVariants::Default;
        floor->value = 3;
        // Waking is deferred while the hierarchy is built, because ObjectiveUI is added before its
        // references and the background colour are assigned. Ending the deferral any earlier would
        // let it start with null pointers.
        world().BeginDeferAwake();
        GameObject* root = GameObject::Create("HUD");
        root->AddComponent<Canvas>();
        GameObject* mid = GameObject::Create("Center", root->transform());
        center = RectTransform::Ensure(mid);
        center->SetAnchoredPosition({0, -300});
        GameObject* go = GameObject::Create("Banner", root->transform());
        rect = RectTransform::Ensure(go);
        label = go->AddComponent<Text>();
        banner = go->AddComponent<ObjectiveUI>();
        banner->rectTransform = rect;
        banner->center = center;
        banner->shadow = Child<Text>("Shadow", go);
        banner->background = Child<Image>("Background", go);
        banner->background->color = bg;
        banner->floorText = Child<Text>("Floor", go);
        banner->floorTextShadow = Child<Text>("FloorShadow", go);
        banner->floorCanvas = go->AddComponent<CanvasGroup>();
        banner->floorNumber = floor;
        world().EndDeferAwake();
        Step();
    }
    template <class T>
    T* Child(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent->transform());
        RectTransform::Ensure(go);
        return go->AddComponent<T>();
    }
};

TEST_F(ObjectiveUITest, StartingObjectiveFollowsTheFloor) {
    using LV = LevelManager::LevelVariants;
    using SV = LevelManager::SpecialVariants;
    struct Case { LV level; SV special; const char* text; };
    // The special variant counts only when the level variant is Special: Lever with Bomb still
    // gives the lever text, and Horde with Bomb gives an empty string.
    for (Case c : {Case{LV::Lever, SV::Bomb, "Find the lever"}, Case{LV::Special, SV::Memory, "Remember the pattern"},
                   Case{LV::Special, SV::Bomb, "<c-red>Defuse the bomb</c-red>"}, Case{LV::Special, SV::Stealth, ""},
                   Case{LV::Default, SV::Memory, ""}, Case{LV::Horde, SV::Bomb, ""}}) {
        LevelManager::LevelVariant = c.level;
        LevelManager::SpecialVariant = c.special;
        EXPECT_EQ(banner->StartText(), c.text);
    }
}

TEST_F(ObjectiveUITest, HiddenAtCreation) {
    EXPECT_FLOAT_EQ(label->color.a, 0);
    EXPECT_FLOAT_EQ(banner->shadow->color.a, 0);
    // The background was given bg during construction, so reading clear here shows that the banner
    // hid it on start. The pop-up test later expects bg again, which means the original colour has
    // to be remembered.
    EXPECT_EQ(banner->background->color, Color::clear());
    EXPECT_FLOAT_EQ(banner->floorCanvas->alpha, 0);
}

TEST_F(ObjectiveUITest, BannerPopsUpInTheMiddleAndSettlesAtRest) {
    LevelManager::LevelVariant = LevelManager::LevelVariants::Special;
    LevelManager::SpecialVariant = LevelManager::SpecialVariants::Bomb;
    banner->DisplayStart();
    // This stops one frame short of 0.25 s, where the text is still empty. The single Step after
    // it reaches 0.25 s, and the text, floor number and centre position all appear on that frame.
    StepSeconds(0.25f - kFrame);
    EXPECT_EQ(label->text, "");
    Step();
    EXPECT_EQ(label->text, "<c-red>Defuse the bomb</c-red>");
    EXPECT_EQ(banner->shadow->text, "Defuse the bomb") << "the shadow carries no tags";
    EXPECT_EQ(banner->floorText->text, "Floor 3");
    EXPECT_EQ(banner->floorTextShadow->text, "Floor 3");
    EXPECT_FLOAT_EQ(banner->floorCanvas->alpha, 1);
    EXPECT_NEAR(rect->anchoredPosition().y, -300, 1e-3f);
    StepSeconds(0.25f + kFrame);
    EXPECT_FLOAT_EQ(label->color.a, 1);
    EXPECT_EQ(banner->background->color, bg);
    // The clock now stands at 0.25 + 0.25 + 0.75 s plus one frame, about 1.27 s after
    // DisplayStart, while the banner is held big in the middle.
    StepSeconds(0.75f);
    EXPECT_NEAR(rect->localScale().x, 2.5f, 0.05f) << "a special floor's banner grows larger";
    StepSeconds(2);
    EXPECT_NEAR(rect->anchoredPosition().x, 0, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(rect->localScale().x, 1);
    EXPECT_FLOAT_EQ(label->color.a, 1) << "at rest the banner keeps showing";
}

TEST_F(ObjectiveUITest, APlainFloorKeepsThePreviousObjective) {
    banner->DisplayLever();
    StepSeconds(3);
    // The level variant is still the fixture's Default, so the start text is empty and
    // DisplayStart must leave the banner alone. The changed floor value proves it: a refresh would
    // have written "Floor 4".
    floor->value = 4;
    banner->DisplayStart();
    StepSeconds(3);
    EXPECT_EQ(label->text, "The exit is open");
    EXPECT_EQ(banner->floorText->text, "Floor 3");
}

TEST_F(ObjectiveUITest, ANewBannerStopsTheRunningOne) {
    banner->DisplayLever();
    StepSeconds(0.5f);  // mid-pop
    banner->DisplayEnterVoid();
    // The first banner's clock would be at 0.5 + 1.6 = 2.1 s by now, while the second is at 1.6 s.
    StepSeconds(1.6f);
    // Only the new banner's schedule runs: it is still held big, not sliding
    // out on the first one's clock.
    EXPECT_GT(rect->localScale().x, 1.5f);
    EXPECT_EQ(label->text, "Enter the void");
    StepSeconds(2);
    EXPECT_FLOAT_EQ(rect->localScale().x, 1);
    EXPECT_NEAR(rect->anchoredPosition().y, 0, 1e-4f);
}

TEST_F(ObjectiveUITest, CancelStopsWhereItStands) {
    banner->DisplayLever();
    // Cancel comes before the 0.25 s delay has run, so the text is never written, even after 3 s.
    banner->Cancel();
    StepSeconds(3);
    EXPECT_EQ(label->text, "");
}

}  // namespace
