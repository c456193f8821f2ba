/*
 * Builds the quest board popup: a dimmed background, a row of quest cards and a close button.
 * BuildQuestBoard lays out the row and gives the manager each card and its claim button, while
 * Card builds a single card with its progress bar, claim button and refresh timer. Button presses
 * reach the panels through handles that are tested first, so a press does nothing once its target
 * is gone. Everything is built under one deferred-awake scope, so the components wake with their
 * links in place.
 */
#include "game/Templates/QuestBoardTemplates.h"

#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Quests/QuestManager.h"
#include "game/Quests/QuestPanel.h"
#include "game/Quests/QuestSO.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Popup.h"
#include "game/UI/RefreshPanel.h"
#include "game/UI/UIFactory.h"

namespace game {

namespace {
const engine::Color kCard{0.36f, 0.27f, 0.18f, 1};
const engine::Color kBar{0.12f, 0.09f, 0.06f, 1};
const engine::Color kFill{0.35f, 0.8f, 0.3f, 1};
const engine::Color kBadge{0.95f, 0.25f, 0.2f, 1};

// Makes a button with empty text and returns its text through `label`. It relies on the factory
// placing the text as the button's first child; putting another child ahead of it would break this
// lookup.
engine::Button* Labelled(engine::Transform* parent, const char* name, engine::Vector2 at, engine::Vector2 size,
                         engine::Text** label) {
    engine::Button* b = UIFactory::Button(name, parent, at, "", size);
    *label = b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    return b;
}

// One object carries both the quest panel and its refresh panel. Its two stretched views, "Quest"
// and "Done", lie over each other, and only "Quest" starts active. `preset` may be null.
QuestPanel* Card(engine::Transform* parent, int order, float x, QuestSO* preset, IntVariable* total, Coin* coin) {
    auto& loc = engine::Localization::Get();
    engine::Transform* body =
        UIFactory::Image("Card" + std::to_string(order), parent, {x, -30}, {520, 720}, kCard, "UISprite")->transform();
    auto* card = body->gameObject()->AddComponent<QuestPanel>();
    card->order = order;
    card->quest = preset;
    card->totalQuestsCompleted = total;

    engine::GameObject* open = UIFactory::Stretched("Quest", body);
    card->questCanvas = UIFactory::Group(open);
    engine::Transform* o = open->transform();
    card->questIcon = UIFactory::Image("Icon", o, {0, 220}, {64, 64}, engine::Color::white());
    card->questDesc = UIFactory::Label("Description", o, {0, 90}, {460, 110}, "", 38);
    UIFactory::Image("CoinIcon", o, {-150, -10}, {56, 56}, engine::Color::white(), "Coin");
    card->coinCount = UIFactory::Label("Coins", o, {-60, -10}, {120, 56}, "", 40);
    card->extraIcon = UIFactory::Image("ExtraIcon", o, {70, -10}, {48, 48}, engine::Color::white());
    card->extraCount = UIFactory::Label("Extra", o, {160, -10}, {100, 56}, "", 40);

    engine::GameObject* bar = UIFactory::Image("Progress", o, {0, -100}, {440, 40}, kBar, "UISprite")->gameObject();
    auto* slider = bar->AddComponent<engine::Slider>();
    engine::Image* fill = UIFactory::Image("Fill", bar->transform(), {0, 0}, {440, 40}, kFill);
    auto* fillRect = fill->rectTransform();
    // Anchors at both corners with no extra size make the fill match the bar, replacing the size
    // given above, so the slider can then control it through fillRect.
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {1, 1};
    fillRect->sizeDelta = {0, 0};
    fillRect->SetAnchoredPosition({0, 0});
    slider->fillRect = fillRect;
    // The slider only displays progress; the player cannot drag it.
    slider->interactable = false;
    card->progressSlider = slider;
    card->progressText = UIFactory::Label("ProgressText", o, {0, -100}, {440, 40}, "", 30);

    engine::Text* claimLabel = nullptr;
    engine::Button* claim = Labelled(o, "Claim", {0, -190}, {300, 84}, &claimLabel);
    claimLabel->text = loc.GetString("quest_claim");
    card->claimButton = claim;
    card->claimText = claimLabel;
    // The button reaches 150 by 42 from its centre, so this 30-unit dot sticks out past the top
    // right corner by 5 and 9.
    engine::Image* dot = UIFactory::Image("Badge", claim->transform(), {140, 36}, {30, 30}, kBadge, "Circle");
    auto* badge = dot->gameObject()->AddComponent<AlertIndicator>();
    badge->image = dot;
    badge->deactivateOnAwake = true;
    card->indicator = badge;

    engine::GameObject* done = UIFactory::Stretched("Done", body);
    card->completeCanvas = UIFactory::Group(done);
    UIFactory::Label("Claimed", done->transform(), {0, 100}, {460, 80}, "", 44);
    done->SetActive(false);

    auto* refresh = body->gameObject()->AddComponent<RefreshPanel>();
    refresh->autoRefresh = true;
    refresh->coin = coin;
    // 720 minutes is twelve hours between refreshes.
    refresh->refreshMins = 720;
    // Must be set before the skip label is made, since that label reads it and ends in "(250)".
    refresh->payCount = 250;
    refresh->timerText = UIFactory::Label("Timer", body, {0, -260}, {460, 40}, "", 28);
    engine::Text* refreshLabel = nullptr;
    refresh->refreshButton = Labelled(body, "NewQuest", {-120, -320}, {220, 64}, &refreshLabel);
    // The label stays blank here; the card gets the pointer so that it can set the text.
    card->refreshButtonText = refreshLabel;
    engine::Text* payLabel = nullptr;
    refresh->payButton = Labelled(body, "Skip", {120, -320}, {220, 64}, &payLabel);
    payLabel->text = loc.GetString("quest_skip") + " (" + std::to_string(refresh->payCount) + ")";
    card->refresh = refresh;
    engine::Handle<RefreshPanel> r(refresh);
    ButtonResponse::On(refresh->refreshButton.Get(), [r] {
        if (r) r->ManualRefresh();
    });
    ButtonResponse::On(refresh->payButton.Get(), [r] {
        if (r) r->PayToRefresh();
    });
    engine::Handle<QuestPanel> c(card);
    ButtonResponse::On(claim, [c] {
        if (c) c->CompleteQuest();
    });
    return card;
}
}  // namespace

// `cards` sets how many cards are shown, independently of how many quests are passed; the manager
// gets the full quest list either way.
QuestManager* QuestBoardTemplates::BuildQuestBoard(engine::Transform* canvas, const std::vector<QuestSO*>& quests,
                                                   int cards, BoolVariable* hasWatchedTutorial,
                                                   IntVariable* totalQuestsCompleted, Coin* coin) {
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Stretched("QuestBoard", canvas);
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.6f});
    engine::Transform* body = UIFactory::Element("Body", root->transform(), {0, 0}, {1700, 900})->transform();
    UIFactory::Label("Title", body, {0, 400}, {800, 80}, engine::Localization::Get().GetString("quest_board_title"), 60);
    auto* manager = root->AddComponent<QuestManager>();
    manager->quests = quests;
    manager->hasWatchedTutorial = hasWatchedTutorial;
    float spacing = 560;
    // Centres the row on zero: three cards sit at -560, 0 and 560. Cards are 520 wide, so the gaps
    // are 40 and three cards take 1640 of the body's 1700; a fourth would not fit.
    float x0 = -spacing * static_cast<float>(cards - 1) / 2;
    for (int i = 0; i < cards; ++i) {
        // When there are fewer quests than cards, the remaining cards start with a null preset
        // instead of reading past the end.
        QuestSO* preset = static_cast<size_t>(i) < quests.size() ? quests[static_cast<size_t>(i)] : nullptr;
        QuestPanel* card = Card(body, i, x0 + spacing * static_cast<float>(i), preset, totalQuestsCompleted, coin);
        manager->questsPanels.emplace_back(card);
        manager->selectables.emplace_back(card->claimButton.Get());
    }
    engine::Handle<Popup> p;
    engine::Button* close = UIFactory::Button("Close", body, {800, 400}, "X", {90, 90});
    auto* popup = root->AddComponent<Popup>();
    // Only the body is the popup's panel; the dim is its sibling, so moving or scaling the panel
    // leaves the dim covering the screen.
    popup->panelTransform = body;
    p = popup;
    ButtonResponse::On(close, [p] {
        if (p) p->Hide();
    });
    engine::Handle<QuestManager> m(manager);
    // The selection is set up on opening rather than here, so it can reflect the cards as they are
    // at that moment.
    popup->OnOpenedPopup = [m] {
        if (m) m->SetSelectable();
    };
    // The close button is there whatever the number of cards, even zero, so the popup has a valid
    // first selection.
    popup->firstSelected = close->gameObject();
    return manager;
}

}  // namespace game
