// The shop and the quest board drawn by the software renderer, checked at
// known pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Camp/Shop/ShopItem.h"
#include "game/Camp/Shop/ShopPanel.h"
#include "game/Quests/QuestManager.h"
#include "game/Quests/QuestPanel.h"
#include "game/Templates/QuestBoardTemplates.h"
#include "game/Templates/ShopTemplates.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/IntVariable.h"
#include "../Quests/QuestFixture.h"
#include "support/Screenshots.h"

namespace {

// Exactly half the canvas size in both directions, which is where the factor 0.5 in At comes from.
// Changing the frame size means changing that factor too.
constexpr int kW = 960, kH = 540;

// Canvas units (1920 x 1080, y up, from the centre) to pixels.
struct Px {
    int x, y;
};
// The y axis is flipped, as pixels count down from the top. The canvas centre (0, 0) becomes pixel
// (480, 270), and (-540, 280) becomes (480 - 270, 270 - 140) = (210, 130).
Px At(float cx, float cy) { return {static_cast<int>(kW / 2 + cx * 0.5f), static_cast<int>(kH / 2 - cy * 0.5f)}; }

class CampScreenshotTest : public quest_test::QuestWorld {
protected:
    // Draws the current scene once, saves it as a picture for people to look at and returns the
    // same frame. The pixel checks read the frame in memory, not the saved file.
    engine::Surface Shoot(const char* file) {
        engine::SoftwareRenderer renderer;
        engine::Surface frame{kW, kH};
        renderer.RenderFrame(frame);
        EXPECT_TRUE(frame.WritePng(testing_support::ScreenshotPath(file)));
        return frame;
    }
    // Compares each channel by itself and ignores alpha. With the default tolerance a channel may
    // be off by 24, which allows for blending and rounding.
    static bool Near(engine::Color32 c, int r, int g, int b, int tolerance = 24) {
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
    }
};

TEST_F(CampScreenshotTest, ShopShowsRarityColoursAndSoldOutSlots) {
    auto& r = engine::AssetRegistry::Get();
    auto* loot = game::LootManager::Instance();
    loot->commonColor = {0.6f, 0.6f, 0.6f, 1};
    // Times 255 this gives about (38, 89, 242), the colour looked for behind the rare icon.
    loot->rareColor = {0.15f, 0.35f, 0.95f, 1};
    auto* ore = Item("ore");
    ore->itemSprite = "Copper";
    auto* bar = Item("bar", Rarity::Rare);
    bar->itemSprite = "Gold";
    game::LootManager::LoadAllItems();
    gameData->buyShopData = r.Create<game::ShopDataScriptableObject>("Buy");
    gameData->sellShopData = r.Create<game::ShopDataScriptableObject>("Sell");
    // Three slots in the order they are checked: the rare bar, a stocked ore and an ore with none
    // left, which must show the sold-out banner.
    gameData->buyShopData->Value.itemSelection = {{"bar", 5}, {"ore", 40}, {"ore", 0}};
    gameData->sellShopData->Value.itemSelection = {{"ore", 10}};
    // The next refresh is an hour away, so neither shop can draw a new selection during the second
    // that is stepped below.
    for (auto* d : {gameData->buyShopData, gameData->sellShopData})
        d->Value.EnsureRefreshTime()->SetValue(clock->Now().AddSeconds(3600));
    engine::Canvas* canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
    auto shop = game::ShopTemplates::BuildShop(canvas->transform(), gameData, ore, nullptr);
    shop.buy->transform()->parent()->parent()->GetComponent<game::Popup>()->Display();
    StepSeconds(1);
    ASSERT_TRUE(shop.buy->items[2]->soldOutBanner->activeSelf());
    engine::Surface frame = Shoot("shop.png");

    // Slot 0 of the buy row is Rare: its background shows past the icon.
    auto slot = [](int i, float dx, float dy) { return At(-600 + 240.0f * static_cast<float>(i) + dx, 210 + dy); };
    Px rare = slot(0, 60, 70);
    EXPECT_TRUE(Near(frame.GetPixel(rare.x, rare.y), 38, 89, 242)) << "rare background";
    // Slot 2 is sold out: its icon is drawn black above the banner.
    Px black = slot(2, 0, 36);
    EXPECT_TRUE(Near(frame.GetPixel(black.x, black.y), 0, 0, 0, 10)) << "sold-out icon";
    Px lit = slot(1, 0, 36);
    engine::Color32 c = frame.GetPixel(lit.x, lit.y);
    EXPECT_GT(c.r + c.g + c.b, 120) << "a stocked icon is not blacked out";
}

TEST_F(CampScreenshotTest, QuestBoardShowsProgressTheDoneBadgeAndADimCaption) {
    auto* watched = engine::AssetRegistry::Get().Create<game::BoolVariable>("Watched");
    watched->value = true;
    std::vector<game::QuestSO*> pool;
    for (int i = 0; i < 4; ++i) {
        auto* q = Quest<game::EnemyQuest>("Q" + std::to_string(i), {Target(slime, {10})});
        // As in the shop, the refresh is far enough off that the quests stay as they are set up
        // here.
        q->refreshTarget->SetValue(clock->Now().AddSeconds(3600));
        // The fourth quest is in the pool but not active, while the board has three panels, so the
        // panels show quests 0 to 2 in their order.
        q->active = i < 3;
        q->order = i;
        pool.push_back(q);
    }
    // Each quest wants 10, so 5 gives a half-full bar and 10 a finished quest. Quest 2 stays
    // untouched.
    pool[0]->progress = 5;
    pool[1]->progress = 10;
    engine::Canvas* canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
    auto* board = game::QuestBoardTemplates::BuildQuestBoard(canvas->transform(), pool, 3, watched, nullptr, coin);
    board->GetComponent<game::Popup>()->Display();
    StepSeconds(1);
    ASSERT_EQ(board->questsPanels[0]->quest, pool[0]);
    engine::Surface frame = Shoot("quest-board.png");

    // Card 0's bar is half full: fill left of its middle, bare bar right
    // (either side of the progress text).
    auto card = [](int i, float dx, float dy) { return At(-560 + 560.0f * static_cast<float>(i) + dx, -30 + dy); };
    Px fill = card(0, -44, -100), bare = card(0, 44, -100);
    EXPECT_TRUE(Near(frame.GetPixel(fill.x, fill.y), 89, 204, 77)) << "filled half";
    EXPECT_TRUE(Near(frame.GetPixel(bare.x, bare.y), 31, 23, 15)) << "empty half";
    // Card 1 is done: its claim badge is lit; card 0's is not.
    Px badge = card(1, 140, -190 + 36), noBadge = card(0, 140, -190 + 36);
    EXPECT_TRUE(Near(frame.GetPixel(badge.x, badge.y), 242, 64, 51)) << "done badge";
    EXPECT_FALSE(Near(frame.GetPixel(noBadge.x, noBadge.y), 242, 64, 51)) << "no badge on an open quest";
    // The claim caption of an open quest is dimmed.
    EXPECT_FLOAT_EQ(board->questsPanels[0]->claimText->color.a, 0.5f);
    EXPECT_FLOAT_EQ(board->questsPanels[1]->claimText->color.a, 1.0f);
    EXPECT_FALSE(board->questsPanels[0]->claimButton->interactable);
}

}  // namespace
