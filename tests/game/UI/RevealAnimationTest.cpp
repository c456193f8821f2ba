/*
 * Plays the upgrade reveal and the lock-breaking reveal frame by frame and checks their timing,
 * sounds, particles, shakes and callbacks. An upgrade reveal starts from a raised event: the popup
 * opens in the Shown state, the stages run in Revealing, and Finished waits for the accept button,
 * whose close runs the purchase and then the announcements. The lock reveal needs no button and
 * runs its two callbacks by time. Sounds are counted through the audio recorder, which tests clear
 * to start a new count. Static events and recorded sounds outlive a test, so the fixture empties
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Typewriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Input/InputTrigger.h"
#include "game/Variables/BoolVariable.h"
#include "game/Managers/LootManager.h"
#include "game/Settings/GameSettings.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/UI/Popup.h"
#include "game/UI/UnlockAnimation.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "../Loot/LootFixture.h"
#include "support/Screenshots.h"

namespace {

using game::UnlockableSO;
using game::UpgradeAnimation;
using States = UpgradeAnimation::States;

// The event path is set before OnLoad and is built from the name, which lets the tests look the
// sound up in the recorder as "event:/SFX/" plus that name.
game::AudioEventSO* Sound(const std::string& name) {
    auto* s = engine::AssetRegistry::Get().Create<game::AudioEventSO>(name);
    s->eventReference = engine::EventReference("event:/SFX/" + name);
    s->OnLoad();
    return s;
}

// The upgrade reveal as the camp builds it, with its sounds and a stat and an
// item to reveal.
class UpgradeRevealTest : public economy_test::EconomyWorld {
protected:
    UpgradeRevealTest() {
        auto& r = engine::AssetRegistry::Get();
        settings = r.Create<game::GameSettings>("PlayerSettings");
        channel = r.Create<game::UpgradeAnimationGameEvent>("Reveal");
        stat = r.Create<game::StatSO>("Stat");
        stat->statValues = {1, 2, 3, 4, 5};
        // Index 2 selects the value 3, the old value in the reveal's text, for which the tiers
        // shown are II and III.
        stat->statIndex = 2;
        statUnlock = r.Create<UnlockableSO>("Unlock Stat");
        statUnlock->reward = UnlockableSO::UnlockRewards::Stat;
        statUnlock->statReward = stat;
        statUnlock->upgradeTypeName = "Pickaxe";
        key = Item("key");
        key->itemSprite = "key_icon";
        itemUnlock = r.Create<UnlockableSO>("Unlock Key");
        itemUnlock->reward = UnlockableSO::UnlockRewards::Item;
        itemUnlock->itemReward = key;
        engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        previous = engine::GameObject::Create("Previous");
        anim = game::CampPanelTemplates::BuildUpgradeAnimation(canvas->transform(), channel);
        anim->upgradeSound = Sound("Upgrade");
        anim->impactSound = Sound("Impact");
        anim->playerSettings = settings;
        Step();
        // These events are static, so subscribers left from elsewhere would still be called. They
        // are cleared after the first frame, when the objects built above have had their chance to
        // subscribe.
        UpgradeAnimation::OnUpgradePurchased.Clear();
        UpgradeAnimation::OnUpgradePurchasedParam.Clear();
        engine::AudioEngine::Recorder().Clear();
    }

    // Raises the channel; the popup opens (0.5 s) and its opened response plays.
    void Reveal(UnlockableSO* u, std::function<void()> done = nullptr) {
        // Selected before the event is raised, so that the close has a selection to give back.
        events->SetSelectedGameObject(previous);
        channel->Raise(game::UpgradeAnimationData(u, std::move(done), nullptr));
    }
    // Steps until the popup has opened and the state leaves Shown. The limit of 200 frames makes a
    // popup that does not open fail the assertion instead of hanging the run.
    void OpenAndPlay(UnlockableSO* u) {
        Reveal(u);
        for (int i = 0; i < 200 && anim->State() == States::Shown; ++i) Step();
        ASSERT_EQ(anim->State(), States::Revealing);
    }
    // Counts since the recorder was last cleared, not since the current reveal began.
    size_t Impacts() { return engine::AudioEngine::Recorder().Count("oneShot", "event:/SFX/Impact"); }
    float Scale(engine::Transform* t) { return t->localScale.x; }

    game::GameSettings* settings = nullptr;
    game::UpgradeAnimationGameEvent* channel = nullptr;
    game::StatSO* stat = nullptr;
    UnlockableSO *statUnlock = nullptr, *itemUnlock = nullptr;
    game::ItemScriptableObject* key = nullptr;
    engine::EventSystem* events = nullptr;
    engine::GameObject* previous = nullptr;
    UpgradeAnimation* anim = nullptr;
};

TEST_F(UpgradeRevealTest, AStatRevealStagesItsPopsAndEndsOnTheAcceptButton) {
    int done = 0, plain = 0;
    std::vector<UnlockableSO*> announced;
    // The returned handles are kept in locals for the length of the test, and the lambdas capture
    // its counters by reference.
    auto a = UpgradeAnimation::OnUpgradePurchased.Subscribe([&] {
        ++plain;
        EXPECT_EQ(done, 1) << "the purchase runs before the announcement";
    });
    auto b = UpgradeAnimation::OnUpgradePurchasedParam.Subscribe([&](UnlockableSO* u) { announced.push_back(u); });
    Reveal(statUnlock, [&] { ++done; });
    // No frame has been stepped yet: the texts are filled while the event is raised, before the
    // popup is open.
    EXPECT_EQ(anim->upgradeTierBefore->text, "II");
    EXPECT_EQ(anim->upgradeTierAfter->text, "III");
    EXPECT_EQ(anim->upgradeNameTypewriter->Text(), "Pickaxe upgraded!");
    // Position 0 means the line starts with the colour tag. The old value is then closed off and
    // the new one opens a colour of its own.
    EXPECT_EQ(anim->upgradeValues->text.find("<color=#"), 0u);
    EXPECT_NE(anim->upgradeValues->text.find("3</color> > <color=#"), std::string::npos);
    EXPECT_TRUE(anim->upgradeBeforeAfterRoot->gameObject()->activeSelf());
    EXPECT_FALSE(anim->upgradeDesc->gameObject()->activeSelf());
    for (int i = 0; i < 200 && anim->State() == States::Shown; ++i) Step();
    ASSERT_EQ(anim->State(), States::Revealing);
    // The selection is empty during the reveal, so a submit press has no button to act on until
    // the end selects the accept button.
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(engine::AudioEngine::Recorder().Count("start", "event:/SFX/Upgrade"), 1u);

    // Just before the first pops: the groups are still at scale 0 and no impact has sounded. The
    // later steps add up to 2.6, 2.85 and 3.35 s, which gives two impacts, then three, then the
    // finished state.
    StepSeconds(2.4f);
    EXPECT_EQ(Impacts(), 0u);
    EXPECT_EQ(Scale(anim->upgradeTransformBefore.Get()), 0);
    StepSeconds(0.2f);  // 2.6 s: the before group and the description popped
    EXPECT_EQ(Impacts(), 2u);
    EXPECT_EQ(Scale(anim->upgradeTransformAfter.Get()), 0);
    StepSeconds(0.25f);  // 2.85 s
    EXPECT_EQ(Impacts(), 3u);
    EXPECT_EQ(anim->State(), States::Revealing);
    StepSeconds(0.5f);  // 3.35 s
    EXPECT_EQ(anim->State(), States::Finished);
    EXPECT_EQ(events->currentSelectedGameObject(), anim->acceptButton->gameObject());
    EXPECT_FALSE(anim->skipButton->activeSelf());
    // The state is finished before the accept button has grown to full size, so its scale is read
    // a second later.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(anim->upgradePanel->alpha, 1);
    EXPECT_FLOAT_EQ(Scale(anim->acceptButton->transform()), 1);
    // Reaching the end does not buy anything; the callback waits for the close.
    EXPECT_EQ(done, 0);

    anim->acceptButton->Press();
    anim->Close();  // a second close runs nothing again
    EXPECT_EQ(done, 1);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(announced, std::vector<UnlockableSO*>{statUnlock});
    EXPECT_EQ(events->currentSelectedGameObject(), previous);
    // One release although the panel was closed twice, and the instance is no longer valid
    // afterwards.
    EXPECT_EQ(engine::AudioEngine::Recorder().Count("release", "event:/SFX/Upgrade"), 1u);
    EXPECT_FALSE(anim->SoundInstance().isValid());
}

TEST_F(UpgradeRevealTest, AnItemRevealShowsItsDescriptionWithOneImpact) {
    itemUnlock->unlockDesc = "opens the first cave";
    OpenAndPlay(itemUnlock);
    EXPECT_EQ(anim->initialIconImage->sprite, "key_icon");
    EXPECT_FALSE(anim->upgradeBeforeAfterRoot->gameObject()->activeSelf());
    EXPECT_TRUE(anim->upgradeDesc->gameObject()->activeSelf());
    // The expected ending has 11 characters, 3 for ">+1" and 8 for the closing tag, hence the 11
    // in the substring.
    EXPECT_EQ(anim->upgradeValues->text.substr(anim->upgradeValues->text.size() - 11), ">+1</color>");
    // Well past the end of the stages, so an impact from a before or after group would have been
    // counted by now. An item has neither group, and only its description pops.
    StepSeconds(4);
    EXPECT_EQ(Impacts(), 1u);
    EXPECT_FLOAT_EQ(Scale(anim->upgradeDesc->transform()), 1);
}

// A skip completes what is left at once, with exactly one impact; the sound
// catches up to 2 s but never goes back.
TEST_F(UpgradeRevealTest, SkippingCompletesThePanelWithOneImpact) {
    // The third case has had two impacts by 2.6 s, and the skip adds one, which makes 3. Its sound
    // is already at 2600 ms, past the 2000 ms the skip moves to, so it stays where it is.
    struct Case {
        const char* what;
        bool item;
        float playFor;  // seconds of reveal before the skip
        size_t impacts;
        int soundAt;
    } cases[] = {
        {"stat, at once", false, 0, 1, 2000},
        {"item, at once", true, 0, 1, 2000},
        {"stat, after 2.6 s", false, 2.6f, 3, 2600},
    };
    for (const auto& c : cases) {
        OpenAndPlay(c.item ? itemUnlock : statUnlock);
        EXPECT_EQ(anim->iconStars->particleCount(), 0) << c.what << ": no stars left from the last reveal";
        // Cleared after the popup has opened, so the expected impacts cover only the reveal and
        // its skip.
        engine::AudioEngine::Recorder().Clear();
        if (c.playFor > 0) {
            StepSeconds(c.playFor);
            // The sound's position is placed by hand to match the stepped time, so that the skip
            // has a later position to leave alone.
            anim->SoundInstance().setTimelinePosition(static_cast<int>(c.playFor * 1000));
        }
        int before = anim->SoundInstance().getTimelinePosition();
        anim->SkipAnimation();
        EXPECT_EQ(anim->State(), States::Finished) << c.what;
        EXPECT_EQ(events->currentSelectedGameObject(), anim->acceptButton->gameObject()) << c.what;
        EXPECT_FLOAT_EQ(anim->upgradePanel->alpha, 1) << c.what;
        EXPECT_FLOAT_EQ(Scale(anim->acceptButton->transform()), 1) << c.what;
        EXPECT_FLOAT_EQ(anim->ShakeMultiplier(), 0) << c.what;
        EXPECT_EQ(Impacts(), c.impacts) << c.what;
        // For a skip at once the larger number is 2000, for the one at 2.6 s it is 2600. The
        // position may be off by 20 ms.
        EXPECT_NEAR(anim->SoundInstance().getTimelinePosition(), std::max(before, c.soundAt), 20) << c.what;
        // The skip only starts the burst; the particles are counted after a frame has passed.
        Step();
        EXPECT_GT(anim->iconStars->particleCount(), 0) << c.what << ": the stars burst at the skip";
        anim->SkipAnimation();  // after the finish: nothing more
        StepSeconds(0.5f);
        EXPECT_EQ(Impacts(), c.impacts) << c.what;
        anim->Close();
        // Time for the popup to close, as the next case opens the same panel again.
        StepSeconds(0.5f);
    }
}

TEST_F(UpgradeRevealTest, TheGamepadSkipWorksOnlyWhileTheRevealIsUp) {
    auto* skip = engine::AssetRegistry::Get().Create<game::BoolVariable>("Skip");
    // The trigger reads a variable made by the test, which stands for the pad's button. The
    // trigger itself is enabled only from the opening to the close.
    anim->gamepadSkipInput->inputActive = skip;
    EXPECT_FALSE(anim->gamepadSkipInput->enabled());
    OpenAndPlay(statUnlock);
    EXPECT_TRUE(anim->gamepadSkipInput->enabled());
    skip->value = true;
    Step();
    EXPECT_EQ(anim->State(), States::Finished);
    anim->Close();
    EXPECT_FALSE(anim->gamepadSkipInput->enabled());
}

// Dust drifts from the popup's opening to its close; the stars burst a
// quarter second after the zoom, from where the icon was, over the panel.
TEST_F(UpgradeRevealTest, DustDriftsWhileTheRevealIsUpAndStarsBurstAfterTheZoom) {
    engine::UIParticleSystem* dust = anim->dust.Get();
    engine::UIParticleSystem* stars = anim->iconStars.Get();
    ASSERT_TRUE(dust && stars);
    EXPECT_FALSE(dust->isPlaying()) << "nothing plays while the reveal is closed";
    OpenAndPlay(statUnlock);
    EXPECT_TRUE(dust->isPlaying());
    EXPECT_GT(dust->particleCount(), 0) << "the popup took half a second to open";
    StepSeconds(1.9f);  // the zoom ended at 1.75 s; the stars are due at 2 s
    EXPECT_FALSE(stars->isPlaying());
    EXPECT_EQ(stars->particleCount(), 0);
    // Brings the reveal to 2.05 s, just past the moment the stars are due.
    StepSeconds(0.15f);
    ASSERT_GT(stars->particleCount(), 0);

    // Each star is drawn close around the icon, over the panel and the icon.
    engine::Vector2 icon = anim->initialIcon->GetComponent<engine::RectTransform>()->ScreenRect().center();
    // Walks up from the graphic's transform to the root of the tree. A draw item without a graphic
    // belongs to no root and gives false.
    auto under = [](const engine::Graphic* g, const engine::Transform* root) {
        for (const engine::Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
            if (t == root) return true;
        return false;
    };
    std::vector<engine::UIDrawItem> list = engine::BuildUIDrawList();
    std::vector<engine::UIDrawItem> drawn;
    // Items are drawn in list order, so later ones lie on top. The first star starts at the list's
    // size, so any star found lowers it, while the last item below it only moves up.
    size_t firstStar = list.size(), lastBelow = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].graphic == stars) {
            drawn.push_back(list[i]);
            firstStar = std::min(firstStar, i);
        } else if (under(list[i].graphic, anim->upgradePanel->transform()) ||
                   under(list[i].graphic, anim->initialIcon->transform())) {
            lastBelow = i;
        }
    }
    // One draw item for each living particle; a star that was left out or drawn twice would break
    // the equality.
    ASSERT_EQ(drawn.size(), static_cast<size_t>(stars->particleCount()));
    EXPECT_LT(lastBelow, firstStar);
    for (const auto& item : drawn) {
        engine::Vector2 c = item.screenRect.center();
        EXPECT_LT(std::hypot(c.x - icon.x, c.y - icon.y), 150) << "at " << c.x << ", " << c.y;
    }

    // In the picture: a star's middle has the star's own colour.
    constexpr int kW = 960, kH = 540;
    engine::SoftwareRenderer renderer;
    engine::Surface frame{kW, kH};
    renderer.RenderFrame(frame);
    EXPECT_TRUE(frame.WritePng(testing_support::ScreenshotPath("upgrade-reveal.png")));
    // The last star in the list is drawn over the other stars, so none of them covers its middle.
    const engine::UIDrawItem& star = drawn.back();
    // Scales from the 1920 by 1080 screen to the 960 by 540 picture and turns y over, since screen
    // y grows upwards and pixel rows grow downwards. A star at (960, 700) is read at column 480,
    // row 190.
    engine::Color32 px = frame.GetPixel(static_cast<int>(star.screenRect.center().x * kW / 1920),
                                        static_cast<int>((1080 - star.screenRect.center().y) * kH / 1080));
    // The star's colour runs from 0 to 1 and the pixel's from 0 to 255. The margin of 30 leaves
    // room for blending with what lies behind.
    EXPECT_NEAR(px.r, star.color.r * 255, 30);
    EXPECT_NEAR(px.g, star.color.g * 255, 30);
    EXPECT_NEAR(px.b, star.color.b * 255, 30);

    StepSeconds(1.5f);
    EXPECT_EQ(stars->particleCount(), 0) << "the burst is spent";
    EXPECT_TRUE(dust->isPlaying()) << "the dust stays until the close";
    anim->Close();
    EXPECT_FALSE(dust->isPlaying());
}

// A screen shake of 0 keeps the icon and the later pops still; the before
// group's shake does not follow the setting.
TEST_F(UpgradeRevealTest, ScreenShakeZeroStillsAllButTheBeforeGroup) {
    settings->screenShake = 0;
    OpenAndPlay(statUnlock);
    engine::Vector3 iconRest = anim->initialIcon->transform()->localPosition;
    engine::Vector3 beforeRest = anim->upgradeTransformBefore->localPosition;
    engine::Vector3 afterRest = anim->upgradeTransformAfter->localPosition;
    float iconMoved = 0, beforeMoved = 0, afterMoved = 0;
    // Sum of the distances in x and y, so it is zero only when neither has changed.
    auto moved = [](engine::Transform* t, engine::Vector3 rest) {
        return std::abs(t->localPosition.x - rest.x) + std::abs(t->localPosition.y - rest.y);
    };
    for (float t = 0; t < 4; t += 1.0f / 64) {
        Step();
        // The largest distance over all frames is kept, because a shaken object comes back to rest
        // and a single look at the end would miss the movement.
        iconMoved = std::max(iconMoved, moved(anim->initialIcon->transform(), iconRest));
        beforeMoved = std::max(beforeMoved, moved(anim->upgradeTransformBefore.Get(), beforeRest));
        afterMoved = std::max(afterMoved, moved(anim->upgradeTransformAfter.Get(), afterRest));
    }
    EXPECT_EQ(iconMoved, 0);
    EXPECT_EQ(afterMoved, 0);
    EXPECT_GT(beforeMoved, 0.5f);

    anim->Close();
    // The panel must have closed before it is opened again with the other setting.
    StepSeconds(0.5f);
    settings->screenShake = 1;
    OpenAndPlay(statUnlock);
    iconMoved = 0;
    // Runs to just past the end of the zoom at 1.75 s, so the last check finds the icon when its
    // shake is over. The rest position from the first reveal still applies, as both start from the
    // same place.
    for (float t = 0; t < 1.8f; t += 1.0f / 64) {
        Step();
        iconMoved = std::max(iconMoved, moved(anim->initialIcon->transform(), iconRest));
    }
    EXPECT_GT(iconMoved, 0.5f);
    EXPECT_EQ(moved(anim->initialIcon->transform(), iconRest), 0) << "back at rest once the shake ends";
}

// The lock-breaking reveal on a canvas.
class UnlockRevealTest : public testing_support::TestWorld {
protected:
    UnlockRevealTest() {
        settings = engine::AssetRegistry::Get().Create<game::GameSettings>("PlayerSettings");
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The reveal switches this group's input off and on, and its transform is the one that
        // shakes.
        screen = canvas->AddComponent<engine::CanvasGroup>();
        engine::GameObject* lockGo = engine::GameObject::Create("Lock");
        lockGo->transform()->SetParent(canvas->transform());
        engine::GameObject* label = engine::GameObject::Create("Label");
        label->transform()->SetParent(canvas->transform());
        engine::GameObject* go = engine::GameObject::Create("Reveal");
        anim = go->AddComponent<game::UnlockAnimation>();
        anim->parentCanvas = screen;
        anim->targetImage = lockGo->AddComponent<engine::Image>();
        anim->unlockedText = label->transform();
        anim->playerSettings = settings;
        Step();
    }
    game::GameSettings* settings = nullptr;
    engine::CanvasGroup* screen = nullptr;
    game::UnlockAnimation* anim = nullptr;
};

TEST_F(UnlockRevealTest, TheLockBurstsAtThreePointOneAndInputReturnsWithTheEnd) {
    float unlockedAt = -1, doneAt = -1, t = 0;
    engine::Vector3 rest = screen->transform()->localPosition;
    float shook = 0;
    // The second argument is the callback for the end and the third the one for the unlock. Each
    // stores the test's time, which is advanced after the frame, so it reads one frame early; the
    // tolerance of 0.04 s covers that.
    anim->PlayAnimation(game::UpgradeAnimationData(nullptr, [&] { doneAt = t; }, [&] { unlockedAt = t; }));
    // Off within the call itself, before a frame has passed.
    EXPECT_FALSE(screen->interactable);
    while (t < 8) {
        Step();
        t += kFrame;
        shook = std::max(shook, std::abs(screen->transform()->localPosition.x - rest.x));
        // The window ends before 7.55 s, so the canvas is seen at rest while the reveal is still
        // running and not merely reset by its end.
        if (t > 5 && t < 7.5f) {
            EXPECT_TRUE(screen->transform()->localPosition == rest) << "the shake has died down";
        }
    }
    EXPECT_NEAR(unlockedAt, 3.1f, 0.04f);
    EXPECT_NEAR(doneAt, 7.55f, 0.04f);
    EXPECT_TRUE(screen->interactable);
    EXPECT_GT(shook, 0.5f);
    EXPECT_TRUE(screen->transform()->localPosition == rest) << "the canvas ends at rest";
    // The lock has shrunk to nothing and stays that way after the reveal.
    EXPECT_EQ(anim->targetImage->transform()->localScale.x, 0);
}

// The shards are played as the reveal starts and fly from the lock as it
// bursts; a reveal started over a running one starts them over.
TEST_F(UnlockRevealTest, TheShardsFlyFromTheLockAsItBurstsAndANewRevealStartsThemOver) {
    engine::UIParticleSystem* shards =
        game::CampPanelTemplates::BuildLockBurst(anim->targetImage->transform()->parent(), *anim);
    // Assigned after the panel's first frame but before a reveal, which is when the particles are
    // started.
    anim->unlockParticles = shards;
    Step();
    EXPECT_FALSE(shards->isPlaying());
    // The second round begins 3.05 + 0.15 = 3.2 s into the first, with its shards still flying. A
    // count of 0 right after the start shows that those were removed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first reveal" : "started over at 3.2 s");
        anim->PlayAnimation(game::UpgradeAnimationData(nullptr, nullptr, nullptr));
        EXPECT_TRUE(shards->isPlaying());
        EXPECT_EQ(shards->particleCount(), 0);
        StepSeconds(3.05f);
        EXPECT_EQ(shards->particleCount(), 0) << "nothing before the burst";
        StepSeconds(0.15f);
        ASSERT_GT(shards->particleCount(), 0) << "the lock bursts at 3.1 s";
        // Positions are measured from the particle system's own origin, so a small distance means
        // the shards have only just left the lock.
        for (const auto& p : shards->Particles()) EXPECT_LT(std::hypot(p.position.x, p.position.y), 120);
    }
    // From 3.2 to 8.2 s of the second round, past the end of the reveal at 7.55 s.
    StepSeconds(5);
    EXPECT_FALSE(shards->isPlaying());
    EXPECT_EQ(shards->particleCount(), 0);
}

TEST_F(UnlockRevealTest, ANewRevealCompletesTheOldOneFirstAndScreenShakeZeroKeepsTheCanvasStill) {
    settings->screenShake = 0;
    engine::Vector3 rest = screen->transform()->localPosition;
    std::vector<std::string> order;
    anim->PlayAnimation(game::UpgradeAnimationData(nullptr, [&] { order.push_back("first done"); },
                                                   [&] { order.push_back("first unlock"); }));
    // Before the burst at 3.1 s, so neither callback of the first reveal has run when the second
    // one starts.
    StepSeconds(2);
    anim->PlayAnimation(game::UpgradeAnimationData(nullptr, [&] { order.push_back("second done"); }, nullptr));
    // Both owed callbacks run inside the second call, the unlock before the end, as they would
    // have in time.
    EXPECT_EQ(order, (std::vector<std::string>{"first unlock", "first done"}));
    // Finishing the first reveal would give the input back, so the second has to take it off after
    // that and not before.
    EXPECT_FALSE(screen->interactable) << "the second reveal holds the input off";
    // Eight seconds at 64 frames each, beyond the 7.55 s a reveal takes. The position is checked
    // on each frame, since a shake could start and end between two looks.
    for (int i = 0; i < 64 * 8; ++i) {
        Step();
        ASSERT_TRUE(screen->transform()->localPosition == rest);
    }
    EXPECT_EQ(order.back(), "second done");
    EXPECT_TRUE(screen->interactable);
}

}  // namespace
