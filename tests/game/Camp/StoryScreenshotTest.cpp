// The camp, the dialogue panel, the achievement list and the skill tree drawn
// by the software renderer, checked at known pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Typewriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementPanel.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Achievements/AchievementUI.h"
#include "game/Camp/CampCharacterController.h"
#include "game/Camp/InteractableSign.h"
#include "game/Dialogue/DialogueDisplayer.h"
#include "game/Saving/GameData.h"
#include "game/Scenes/GameScenes.h"
#include "game/Skills/SkillConnector.h"
#include "game/Skills/SkillPanel.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillUnlockPanel.h"
#include "game/Variables/IntVariable.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/AchievementListTemplate.h"
#include "game/Templates/SkillTreeTemplate.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/BoolVariable.h"
#include "../Scenes/FlowFixture.h"
#include "support/Screenshots.h"

namespace {

using engine::Color32;
// Screen, frame and camera must all use this one size, because the tests turn screen positions
// straight into frame pixels.
constexpr int W = 960, H = 540;

class StoryScreenshotTest : public flow_test::FlowFixture {
protected:
    // Set before a test builds any canvas or loads a scene, so layouts are worked out for the size
    // that is later drawn.
    StoryScreenshotTest() { engine::Screen::SetSize(W, H); }
    // Draws the current state once, without stepping the world. A PNG that cannot be written fails
    // the test, but the frame is still returned, so the pixel checks run as well. The camp test
    // passes its camera, the others leave it null.
    engine::Surface Shoot(const char* file, engine::Camera* camera = nullptr) {
        engine::SoftwareRenderer renderer;
        engine::Surface frame{W, H};
        renderer.RenderFrame(frame, camera);
        EXPECT_TRUE(frame.WritePng(testing_support::ScreenshotPath(file)));
        return frame;
    }
    // The tolerance applies to each channel alone and is inclusive: with the default of 30, a red
    // of 240 accepts 210 and up, however far off the channel sum is.
    static bool Near(Color32 c, int r, int g, int b, int tolerance = 30) {
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
    }
    // The frame pixel at an element's centre (plus a local offset).
    static Color32 AtElement(const engine::Surface& f, engine::GameObject* go, engine::Vector2 local = {}) {
        // Screen y grows upwards while frame rows count downwards, hence the flip: screen y 0 is
        // row 539 and screen y 539 is row 0. The offset is applied in the element's own space,
        // before the conversion.
        engine::Vector2 p = engine::RectTransform::Of(go)->LocalToScreen(local);
        return f.GetPixel(static_cast<int>(p.x), H - 1 - static_cast<int>(p.y));
    }
    // Pixels near a colour in a square of `half` pixels round a frame point.
    static int Around(const engine::Surface& f, int cx, int cy, int half, int r, int g, int b) {
        // The square has a side of 2 * half + 1, so half 3 looks at 49 pixels and half 12 at 625.
        // Pixels outside the frame are skipped, so a point near an edge just yields a smaller
        // count.
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x)
                if (x >= 0 && y >= 0 && x < W && y < H && Near(f.GetPixel(x, y), r, g, b)) ++n;
        return n;
    }
    game::GameData& Data() { return *engine::AssetRegistry::Get().Find<game::GameData>("GameData"); }
    // The flags are set before the load so that the scene starts up with them in place. The intro
    // counts as seen in either case; only the three later flags follow the argument. The two steps
    // give the new scene its first frames.
    void EnterCamp(bool tutorialDone) {
        Data().storyStates.hasSeenIntro->SetValue(true);
        Data().storyStates.hasSeenTutorial->SetValue(tutorialDone);
        Data().storyStates.hasFinishedBlacksmith->SetValue(tutorialDone);
        Data().storyStates.hasFinishedIntro->SetValue(tutorialDone);
        world().LoadSceneNow(game::CampSceneName);
        Step(2);
    }
};

TEST_F(StoryScreenshotTest, TheCampWithTheCharacterAtTheFireAndFourSigns) {
    EnterCamp(true);
    StepSeconds(1.5f);  // the camera settles
    auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The camera's pixel size has to equal the frame's before anything is drawn or projected, or
    // WorldToScreenPoint would give points that miss the drawn objects.
    camera->pixelWidth = W;
    camera->pixelHeight = H;
    engine::Surface frame = Shoot("camp.png", camera);

    // Projects with the camera that drew the frame, then flips y as AtElement does.
    auto pixelOf = [&](engine::Vector3 world) {
        engine::Vector3 s = camera->WorldToScreenPoint(world);
        return std::pair<int, int>{static_cast<int>(s.x), H - 1 - static_cast<int>(s.y)};
    };
    auto* character = world().FindObjectOfType<game::CampCharacterController>();
    ASSERT_NE(character, nullptr);
    auto [cx, cy] = pixelOf(character->spriteTransform->position());
    // More than 20 of the 49 pixels must match, which tolerates outlines and edges within the
    // square.
    EXPECT_GT(Around(frame, cx, cy, 3, 240, 192, 144), 20) << "the character stands at the fire";
    int signs = 0;
    for (auto* sign : world().FindObjectsOfType<game::InteractableSign>()) {
        // A sign counts only if its wood is seen in the frame. Just over 30 of 625 pixels is
        // enough, since the label covers much of the board.
        auto [sx, sy] = pixelOf(sign->modelRoot1->position());
        // The board's wood shows round its label.
        if (Around(frame, sx, sy, 12, 176, 128, 80) > 30) ++signs;
    }
    // An exact count, so a fifth visible sign fails the test as surely as a missing one.
    EXPECT_EQ(signs, 4);
}

TEST_F(StoryScreenshotTest, ADialogueWithItsPortraitAndALineHalfTyped) {
    EnterCamp(false);  // a new game: the tutorial's first line comes at once
    auto* d = world().FindObjectOfType<game::DialogueDisplayer>();
    ASSERT_NE(d, nullptr);
    // Waits for more than 8 visible characters, looking at the count only while text is showing.
    // The limit of 400 steps ends the wait if the line never starts, and the assertion below then
    // reports it.
    for (int i = 0; i < 400 && !(d->typewriter->isShowingText() && d->typewriter->VisibleCharacters() > 8); ++i) Step();
    ASSERT_TRUE(d->typewriter->isShowingText());
    StepSeconds(0.3f);  // the panel has slid in
    // If the line had finished during the 0.3 seconds, the check for an empty far end would prove
    // nothing.
    ASSERT_LT(d->typewriter->VisibleCharacters(), d->typewriter->TotalCharacters()) << "still typing";
    engine::Surface frame = Shoot("dialogue.png");
    EXPECT_TRUE(Near(AtElement(frame, d->iconImage->gameObject()), 240, 192, 144)) << "the portrait";
    // Typed text sits at the line's start; its far end is still empty box.
    engine::GameObject* line = d->typewriter->gameObject();
    // Each loop takes 100 samples along one row and counts those with a red above 200 as text. The
    // first runs along the left of the upper part of the box, the second along the right of the
    // lower part.
    int typed = 0, untyped = 0;
    for (int dx = -500; dx < -300; dx += 2) typed += AtElement(frame, line, {static_cast<float>(dx), 95}).r > 200;
    for (int dx = 100; dx < 300; dx += 2) untyped += AtElement(frame, line, {static_cast<float>(dx), -95}).r > 200;
    EXPECT_GT(typed, 3) << "the first words are written";
    EXPECT_EQ(untyped, 0) << "the rest is not yet";
}

TEST_F(StoryScreenshotTest, AchievementsShowAReadyRowOpaqueAClaimedOneDimmedAGreyLockedIconAndAClaimsStars) {
    auto& reg = engine::AssetRegistry::Get();
    auto* db = reg.Create<game::AchievementDatabase>("ShotAchievements");
    for (const char* id : {"locked", "claimed", "ready", "fresh"}) {
        auto* a = reg.Create<game::AchievementSO>(std::string("Shot ") + id);
        a->id = id;
        a->icon = "star:#ffd24a:#6a4a10";
        a->iconGray = "star:#8a8a8a:#3a3a3a";
        db->achievements.push_back(a);
    }
    // The first flag is unlocked and the second claimed, so an empty state is a locked
    // achievement.
    db->achievementStates = {{"locked", {}}, {"claimed", {true, true}}, {"ready", {true, false}}, {"fresh", {true, false}}};
    engine::Canvas* canvas = game::UIFactory::ScreenCanvas("ShotCanvas", 100);
    game::AchievementUI* ui = game::AchievementListTemplate::Build(canvas->transform(), db);
    ui->GetComponent<game::Popup>()->Display();
    StepSeconds(1);
    // Rows are looked up by id because the list is not in database order: ready was added third
    // and comes first, claimed was added second and comes last.
    auto row = [&](const char* id) {
        for (auto& p : ui->panels)
            if (p->achievement->id == id) return p.Get();
        return static_cast<game::AchievementPanel*>(nullptr);
    };
    ASSERT_EQ(ui->panels[0]->achievement->id, "ready");
    ASSERT_EQ(ui->panels[3]->achievement->id, "claimed");
    // Claimed a moment ago: its stars are in the air round the button.
    row("fresh")->ClaimReward();
    // A short step on purpose: the stars are a passing effect and have to be caught while still in
    // the air.
    StepSeconds(0.1f);
    engine::Surface frame = Shoot("achievements.png");

    auto button = [&](const char* id) { return AtElement(frame, row(id)->claimButton->gameObject(), {-100, 0}); };
    // Brightness is compared as a sum of channels, so the check needs no exact button colour, only
    // a gap of more than 60 out of a possible 765.
    Color32 ready = button("ready"), locked = button("locked"), claimed = button("claimed");
    EXPECT_GT(ready.r + ready.g + ready.b, claimed.r + claimed.g + claimed.b + 60) << "a claimed row is dimmed";
    EXPECT_GT(ready.r + ready.g + ready.b, locked.r + locked.g + locked.b + 60) << "a locked row is dimmed";
    // These are the first colours of the icon strings set above: 8a8a8a is 138, 138, 138 and
    // ffd24a is 255, 210, 74.
    EXPECT_TRUE(Near(AtElement(frame, row("locked")->icon->gameObject()), 138, 138, 138)) << "the locked icon is grey";
    EXPECT_TRUE(Near(AtElement(frame, row("ready")->icon->gameObject()), 255, 210, 74)) << "an unlocked icon is gold";
    EXPECT_TRUE(Near(AtElement(frame, row("ready")->alertIndicator->gameObject()), 242, 64, 51)) << "the ready badge";

    // Star gold round the fresh claim's button, none round one claimed before.
    auto gold = [&](const char* id) {
        // The square is 65 pixels wide, round the button's centre. The gold of an unlocked icon
        // also lies within the tolerance, so the square has to stay clear of the icon for the
        // count of zero below to hold.
        engine::Vector2 c = engine::RectTransform::Of(row(id)->claimButton->gameObject())->LocalToScreen({});
        return Around(frame, static_cast<int>(c.x), H - 1 - static_cast<int>(c.y), 32, 255, 215, 80);
    };
    EXPECT_GT(gold("fresh"), 40) << "the claim's stars";
    EXPECT_EQ(gold("claimed"), 0);
}

TEST_F(StoryScreenshotTest, TheSkillTreeShowsLitAndDimConnectorsAndABadge) {
    EnterCamp(true);
    auto* skills = Data().skillsDatabase;
    ASSERT_NE(skills, nullptr);
    // Two skills of a branch bought and two points to spend: the second's line
    // is lit, the third can be bought (selected, so shown at full strength);
    // another branch's first child stays dim.
    skills->MakeInstance();
    // Skill states and points are set before the tree is built, so its nodes start from them.
    skills->skillStates["beginnersLuck"] = true;
    skills->skillStates["moolahMiner"] = true;
    for (auto* s : skills->skills) s->playerSkillPoints->SetValue(2);
    engine::Canvas* canvas = game::UIFactory::ScreenCanvas("ShotCanvas", 100);
    game::SkillTreeTemplate::Tree tree = game::SkillTreeTemplate::Build(canvas->transform(), skills->skills, skills,
                                                                        Data().achievementDatabase, nullptr);
    tree.root->GetComponent<game::Popup>()->Display();
    // Found by skill id, so the order of the nodes does not matter. The assertion after the loop
    // stops the test before a missing node would be dereferenced.
    game::SkillPanel *lit = nullptr, *buyable = nullptr, *dim = nullptr;
    for (auto* n : tree.nodes) {
        if (n->skill->skillId == "moolahMiner") lit = n;
        if (n->skill->skillId == "financeFinder") buyable = n;
        if (n->skill->skillId == "miningManiac") dim = n;
    }
    ASSERT_TRUE(lit && buyable && dim);
    StepSeconds(0.2f);
    tree.details->SetPanel(buyable->skill, buyable);
    StepSeconds(1);
    engine::Surface frame = Shoot("skill-tree.png");
    Color32 on = AtElement(frame, lit->connectors[0]->gameObject());
    Color32 off = AtElement(frame, dim->connectors[0]->gameObject());
    EXPECT_TRUE(Near(on, 242, 204, 77)) << "an unlocked connector";
    // A lit connector at exactly 242, 204, 77 sums to 523, so the dim one would have to stay below
    // 323.
    EXPECT_LT(off.r + off.g + off.b, on.r + on.g + on.b - 200) << "a locked connector is faint";
    EXPECT_TRUE(Near(AtElement(frame, buyable->alertIndicator->gameObject()), 242, 64, 51)) << "the badge of a buyable skill";
    // A skill beside its prerequisite: its connector lies across the screen.
    game::SkillPanel* side = nullptr;
    for (auto* n : tree.nodes)
        if (n->skill->skillId == "amateurNinja") side = n;
    ASSERT_TRUE(side && !side->connectors.empty());
    // The connector's centre in screen space. The offsets below are added there, before the flip,
    // so they are screen pixels whatever the connector's own rotation.
    engine::Vector2 c = engine::RectTransform::Of(side->connectors[0]->gameObject())->LocalToScreen({0, 0});
    auto px = [&](float dx, float dy) { return frame.GetPixel(static_cast<int>(c.x + dx), H - 1 - static_cast<int>(c.y + dy)); };
    Color32 mid = px(0, 0);
    // Compared with the connector's own middle and not with a fixed colour, so it does not matter
    // whether the line is lit or dim. The tolerance of 8 is tight because a faint line differs
    // little from its background.
    EXPECT_TRUE(Near(px(-12, 0), mid.r, mid.g, mid.b, 8) && Near(px(12, 0), mid.r, mid.g, mid.b, 8)) << "along the side connector";
    // Twelve pixels above the middle must already be off the line. A connector drawn upright would
    // fail here and in the check along it.
    EXPECT_FALSE(Near(px(0, 12), mid.r, mid.g, mid.b, 8)) << "across it";
}

}  // namespace
