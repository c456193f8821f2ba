// The settings screen, the controls page mid-listen and the codex on screen,
// written to test-output/screenshots and checked at known pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputAction.h"
#include "engine/input/PlayerInput.h"
#include "engine/platform/Display.h"
#include "engine/platform/HeadlessDisplay.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Input/InputManager.h"
#include "game/Loot/Inventory.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/Settings/SettingsManager.h"
#include "game/Templates/ControlsScreenTemplate.h"
#include "game/Templates/InformationScreenTemplate.h"
#include "game/Templates/SettingsScreenTemplate.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/InfoPopup.h"
#include "game/UI/InventoryItemUIFrame.h"
#include "game/UI/InventoryUI.h"
#include "game/UI/Popup.h"
#include "game/UI/RebindActionUI.h"
#include "game/UI/TabManager.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"
#include "support/Screenshots.h"

using namespace game;
using engine::Color32;

namespace {

constexpr int kW = 960, kH = 540;  // half the 1920 x 1080 layout

// Loads the game's content and a scene of managers, then gives the tests a software renderer and
// helpers that sample the finished picture. A test builds one screen from its template, displays
// the popup, lets time pass, renders and checks pixels through At or BrightIn. Both take positions
// from the live widget at the time of the call, so a widget moved after Render no longer matches
// the frame.
class InterfaceScreenshotTest : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
    engine::HeadlessDisplay display;
    engine::SoftwareRenderer renderer;

    void SetUp() override {
        // Content comes first, since the scene callback below looks up its assets in the registry.
        LoadGameContent();
        engine::Display::Install(&display);
        auto& reg = engine::AssetRegistry::Get();
        world().RegisterScene("Screens", [&reg] {
            auto* go = engine::GameObject::Create("Managers");
            go->AddComponent<engine::PlayerInput>()->actions = reg.Find<engine::InputActionAsset>("PlayerControls");
            go->AddComponent<InputManager>()->uiNavigate = reg.Find<engine::InputActionAsset>("UINavigation");
            auto* settings = go->AddComponent<SettingsManager>();
            // Inside this callback data is the GameData asset and hides the fixture's directory of
            // the same name.
            GameData* data = reg.Find<GameData>("GameData");
            settings->playerSettings = data->playerSettings;
            settings->defaultSettings = data->defaultSettings;
            go->AddComponent<LootManager>();
            go->AddComponent<engine::EventSystem>();
        });
        world().LoadSceneNow("Screens");
        Step(2);
    }
    engine::Surface Render() {
        engine::Surface frame{kW, kH};
        renderer.RenderFrame(frame);
        return frame;
    }
    static void Write(const engine::Surface& frame, const std::string& name) {
        EXPECT_TRUE(frame.WritePng(testing_support::ScreenshotPath(name)));
    }
    // The pixel at a widget's centre, offset in layout units.
    template <class W>
    static Color32 At(const engine::Surface& frame, W* widget, float dx = 0, float dy = 0) {
        engine::Rect r = widget->gameObject()->template GetComponent<engine::RectTransform>()->ScreenRect();
        // Layout y grows upwards while the surface counts rows from the top, so y is flipped
        // before scaling. A centre at (960, 810) reads pixel (480, 135). Offsets are added before
        // scaling: a dx of -120 moves 60 pixels left.
        float x = (r.center().x + dx) * kW / 1920.0f, y = (1080 - (r.center().y + dy)) * kH / 1080.0f;
        return frame.GetPixel(static_cast<int>(x), static_cast<int>(y));
    }
    // Green must lead both other channels by more than 60, so white fails: 255 is not above 255 +
    // 60.
    static bool Greenish(Color32 c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60; }
    // Dark and Light leave a gap between them: a grey of 100 is neither, so a pixel that is not
    // dark need not be light.
    static bool Dark(Color32 c) { return c.r < 40 && c.g < 40 && c.b < 40; }
    static bool Light(Color32 c) { return c.r > 190 && c.g > 190 && c.b > 190; }
    // How many bright pixels a widget's rectangle holds (drawn text).
    template <class W>
    static int BrightIn(const engine::Surface& frame, W* widget) {
        engine::Rect r = widget->gameObject()->template GetComponent<engine::RectTransform>()->ScreenRect();
        int n = 0;
        // Both ranges are half-open and flip y as At does, so the top edge gives the first row. A
        // rectangle at (200, 980) sized 100 x 40 covers columns 100 to 149 and rows 30 to 49.
        for (int x = static_cast<int>(r.x * kW / 1920); x < static_cast<int>((r.x + r.width) * kW / 1920); ++x)
            for (int y = static_cast<int>((1080 - r.y - r.height) * kH / 1080); y < static_cast<int>((1080 - r.y) * kH / 1080); ++y)
                if (Light(frame.GetPixel(x, y))) ++n;
        return n;
    }
};

TEST_F(InterfaceScreenshotTest, SettingsShowTogglesOnAndOffASliderAtItsValueAndTheResolution) {
    GameSettings* live = engine::AssetRegistry::Get().Find<GameData>("GameData")->playerSettings;
    // The values are set before Build so that the controls start from them. One toggle is on and
    // the other off, so a single picture shows both looks.
    live->performanceMode = true;
    live->fullScreen = false;
    live->uiScale = 0.75f;
    live->resolutionWidth = 1600;
    live->resolutionHeight = 900;
    SettingsScreen screen;
    world().Instantiate(engine::Template{"Settings", [&](engine::GameObject& go) { screen = SettingsScreenTemplate::Build(go.transform(), live); }});
    Step();
    screen.popup->Display();
    // Gives the popup time to open, so that the pictures show a settled screen.
    StepSeconds(1);
    // The graphics tab, then the accessibility tab, side by side in one picture.
    screen.tabs->ChangeTab(screen.tabs->tabList[2].Get());
    Step();
    // Each tab is rendered right after its own switch, so a check must use the surface of the tab
    // that holds the control.
    engine::Surface graphics = Render();
    screen.tabs->ChangeTab(screen.tabs->tabList[3].Get());
    Step();
    engine::Surface access = Render();
    engine::Surface both{kW * 2, kH};
    for (int y = 0; y < kH; ++y) {
        // Offsets count pixels, the length counts bytes. The joined row is twice as wide: for y =
        // 1 the left half lands at pixel 1920 and the right half at 2880, both copied from pixel
        // 960 of their source.
        std::memcpy(both.Data() + y * kW * 2, graphics.Data() + y * kW, kW * sizeof(Color32));
        std::memcpy(both.Data() + y * kW * 2 + kW, access.Data() + y * kW, kW * sizeof(Color32));
    }
    Write(both, "settings.png");

    EXPECT_TRUE(Greenish(At(graphics, screen.controls["performanceMode"]->transform()))) << "a toggle that is on shows its check";
    EXPECT_FALSE(Greenish(At(graphics, screen.controls["fullScreen"]->transform()))) << "a toggle that is off shows none";
    auto* caption = screen.controls["resolution"]->GetComponent<engine::Dropdown>()->captionText.Get();
    EXPECT_EQ(caption->text, "1600x900");
    EXPECT_GT(BrightIn(graphics, caption), 20) << "the resolution caption is drawn";

    auto* slider = screen.controls["uiScale"]->GetComponent<engine::Slider>();
    // Fatal, since the handle's expected place below is worked out from 0.75.
    ASSERT_FLOAT_EQ(slider->value(), 0.75f);
    engine::Rect track = slider->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Rect knob = slider->handleRect->ScreenRect();
    EXPECT_NEAR(knob.center().x, track.x + 0.75f * track.width, 2.0f) << "the handle sits at the value";
    EXPECT_TRUE(Light(At(access, slider->handleRect.Get()))) << "the handle is drawn there";
    // Going 0.45 of the width left of the centre ends 5% in from the track's start, far from a
    // handle at 75%. A track that is light all along would fail here.
    EXPECT_FALSE(Light(At(access, slider, -0.45f * track.width))) << "no handle at the track's start";
}

TEST_F(InterfaceScreenshotTest, AListeningRowShowsItsOverlay) {
    auto& reg = engine::AssetRegistry::Get();
    ControlsScreen screen;
    world().Instantiate(engine::Template{"Controls", [&](engine::GameObject& go) {
        screen = ControlsScreenTemplate::Build(go.transform(), reg.Find<engine::InputActionAsset>("PlayerControls"),
                                               reg.Find<engine::InputActionAsset>("UINavigation"));
    }});
    Step();
    screen.popup->Display();
    StepSeconds(1);
    // The reference picture, taken before listening starts and sampled later at the same spot as
    // the other frame.
    engine::Surface idle = Render();
    RebindActionUI* row = screen.Row("UI/Navigate", "down", "Keyboard");
    ASSERT_NE(row, nullptr);
    // No key is pressed after this call, so the row is still waiting when the frame is drawn one
    // step later.
    row->StartInteractiveRebind();
    Step();
    engine::Surface frame = Render();
    Write(frame, "controls-listening.png");
    ASSERT_TRUE(row->IsListening());
    auto* overlayImage = screen.overlay->GetComponent<engine::Image>();
    EXPECT_TRUE(Dark(At(frame, overlayImage, -400, 0))) << "the overlay covers the rows";
    EXPECT_FALSE(Dark(At(idle, overlayImage, -400, 0))) << "not before listening";
    EXPECT_GT(BrightIn(frame, screen.overlay->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()), 20)
        << "its prompt is drawn";
    // The limit is lower than for the prompt, as a key's label can be a single character.
    EXPECT_GT(BrightIn(frame, row->m_BindingText.Get()), 5) << "the row keeps showing its key";
}

TEST_F(InterfaceScreenshotTest, TheCodexShowsAKnownItemInItsRarityAnUnmetOneBlackAndABadge) {
    auto& reg = engine::AssetRegistry::Get();
    auto* inventory = reg.Find<Inventory>("PlayerInventory");
    // With the inventory emptied first, copper_ore is the sole item with an entry. A count of 3
    // with a false flag is the state that raises the badge checked below.
    inventory->InventoryDictionary.clear();
    inventory->InventoryDictionary["copper_ore"] = InventoryItemData(3, false);
    // No check rests on the effects, so the test carries on if the database is not found.
    if (auto* db = reg.Find<EffectsDatabase>("EffectsDatabase")) {
        db->effectStates = db->CreateEffectStates();
        db->MakeInstance();
    }
    InformationScreen screen;
    world().Instantiate(engine::Template{"Codex", [&](engine::GameObject& go) { screen = InformationScreenTemplate::Build(go.transform()); }});
    Step();
    screen.popup->Display();
    StepSeconds(1);
    screen.inventory->Open();
    ItemScriptableObject* ore = LootManager::GetItemScriptableObject("copper_ore");
    screen.itemPage->SetItem(ore);
    StepSeconds(1);
    engine::Surface frame = Render();
    Write(frame, "codex.png");

    // known ends up as the copper_ore frame and unmet as the first frame of another item. Either
    // stays null if the list lacks it, which the fatal check catches before they are dereferenced.
    InventoryItemUIFrame *known = nullptr, *unmet = nullptr;
    for (auto& f : screen.inventory->items) {
        if (f->item->itemId == "copper_ore") known = f.Get();
        else if (!unmet) unmet = f.Get();
    }
    ASSERT_TRUE(known && unmet);
    EXPECT_TRUE(Dark(At(frame, unmet->itemIcon.Get()))) << "an item not met yet is a black shape";
    EXPECT_FALSE(Dark(At(frame, known->itemIcon.Get()))) << "a known item shows its icon";
    Color32 badge = At(frame, known->alertIndicator.Get());
    EXPECT_TRUE(badge.r > 180 && badge.g < 120) << "the new-item badge";
    // The page: the icon in white, ringed in its rarity's colour.
    engine::Color rarity = LootManager::Instance()->GetRarityColor(ore->itemRarity);
    // The sample lies 60 pixels left of the centre, to hit the ring instead of the icon. Rarity
    // channels run from 0 to 1, so a full channel expects 255 * 0.92 = 234.6 and passes from 195
    // up.
    Color32 rim = At(frame, screen.itemPage->outlineImage.Get(), -120, 0);
    EXPECT_NEAR(rim.r, rarity.r * 255 * 0.92f, 40);
    EXPECT_NEAR(rim.g, rarity.g * 255 * 0.92f, 40);
    EXPECT_NEAR(rim.b, rarity.b * 255 * 0.92f, 40);
    // A white tint leaves the sprite's own colours as they are; the rarity colour belongs to the
    // outline.
    EXPECT_EQ(screen.itemPage->itemIcon->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(Dark(At(frame, screen.itemPage->itemIcon.Get())));
}

}  // namespace
