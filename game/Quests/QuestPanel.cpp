/*
 * Shows one quest on a card and handles claiming and replacing it. A refresh leads to NewQuest,
 * which waits two frames and then draws through the GetNewQuest callback, while claiming draws at
 * once. Both end in SetPanel, which rebuilds the card from the quest's current state. The manager
 * must have installed the callback before a draw, or the card stays empty.
 */
#include "game/Quests/QuestPanel.h"

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Misc/NumberUtility.h"
#include "game/Quests/QuestSO.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/RefreshPanel.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
// Switches the whole object on or off, and not just the group's opacity; an unassigned group is
// skipped.
void Show(engine::Handle<engine::CanvasGroup>& group, bool on) {
    if (group) group->gameObject()->SetActive(on);
}
void Badge(engine::Handle<AlertIndicator>& badge, bool on) {
    if (badge) on ? badge->Activate() : badge->Deactivate();
}
}  // namespace

void QuestPanel::Start() {
    engine::Handle<QuestPanel> self(this);
    if (refresh && quest)
        refresh->SetupRefresh(quest->refreshTarget, [self] {
            if (self) self->NewQuest();
        });
}

void QuestPanel::Update() {
    // A completed quest stays on the card until its time has expired, then makes way for a new
    // one.
    if (quest && quest->completed && quest->CheckTimeExpired() && refresh) refresh->ManualRefresh();
}

void QuestPanel::NewQuest() {
    engine::Handle<QuestPanel> self(this);
    StartRoutine([](engine::Handle<QuestPanel> p) -> engine::Routine {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        // The card may have been destroyed during the two frames, hence the test.
        if (p) p->NewQuestInstant();
    }(self));
}

void QuestPanel::NewQuestInstant() {
    // Only the quest this card holds makes way; one another card took over
    // stays active there.
    if (quest && quest->order == order) quest->active = false;
    QuestSO* next = GetNewQuest ? GetNewQuest(order) : nullptr;
    if (!next) {
        engine::Log::Warning("No free quest for quest card " + std::to_string(order) + "; the card stays empty");
        // With no quest held, Update, SetPanel and CompleteQuest all do nothing for this card.
        quest = nullptr;
        Show(questCanvas, false);
        Show(completeCanvas, false);
        Badge(indicator, false);
        return;
    }
    quest = next;
    // Starts the quest before the card is drawn, so the panel shows the fresh state.
    quest->NewQuest();
    SetPanel();
}

void QuestPanel::SetPanel() {
    auto& loc = engine::Localization::Get();
    if (!quest) return;
    // A completed quest shows the other canvas, and the rest of the fields are left untouched.
    if (quest->completed) {
        Show(questCanvas, false);
        Show(completeCanvas, true);
        Badge(indicator, false);
        if (refreshButtonText) refreshButtonText->text = loc.GetString(newString);
        return;
    }
    Show(questCanvas, true);
    Show(completeCanvas, false);
    if (questIcon) {
        questIcon->sprite = quest->GetIcon();
        questIcon->transform()->localScale = {quest->iconScale, quest->iconScale, quest->iconScale};
    }
    if (questDesc) questDesc->text = quest->GetDesc();
    if (coinCount) coinCount->text = NumberUtility::FormatNumber(static_cast<float>(quest->GetCoinReward()));
    ItemScriptableObject* extra = quest->GetExtraReward();
    if (extraIcon) {
        if (extra) extraIcon->sprite = extra->itemSprite;
        // Scale 0 hides the icon when there is no extra reward, so an old sprite can stay assigned
        // unseen.
        float s = extra ? 1.25f : 0.0f;
        extraIcon->transform()->localScale = {s, s, s};
    }
    if (extraCount) {
        if (extra) extraCount->text = NumberUtility::FormatNumber(static_cast<float>(quest->GetExtraRewardCount()));
        float s = extra ? 1.0f : 0.0f;
        extraCount->transform()->localScale = {s, s, s};
    }
    float progress = quest->GetProgress();
    if (progressSlider) progressSlider->SetValueWithoutNotify(progress);
    if (progressText)
        progressText->text = NumberUtility::FormatNumber(static_cast<float>(quest->progress)) + "/" +
                             NumberUtility::FormatNumber(static_cast<float>(quest->Target()));
    // Progress is a fraction, so 1 means the target is reached; this one test drives the button,
    // the text opacity and the badge.
    bool done = progress >= 1;
    if (claimButton) claimButton->interactable = done;
    if (claimText) claimText->color.a = done ? 1.0f : textOffAlpha;
    Badge(indicator, done);
    if (refreshButtonText) refreshButtonText->text = loc.GetString(skipString);
}

void QuestPanel::CompleteQuest() {
    // Blocks a claim that comes too early and a second claim of the same quest.
    if (!quest || quest->GetProgress() < 1 || quest->completed) return;
    // Passes the position of the claim button, or of the card when there is no button.
    quest->CompleteQuest(claimButton ? claimButton->transform()->position() : transform()->position());
    // From here on the card holds the next quest, or none if the pool is used up.
    NewQuestInstant();
    if (OnQuestCompletedStatic.HasSubscribers()) OnQuestCompletedStatic.Invoke();
    // Draws the card again after the subscribers have run, in case they changed what it shows.
    SetPanel();
    if (refresh && refresh->refreshButton)
        if (auto* events = engine::EventSystem::current())
            events->SetSelectedGameObject(refresh->refreshButton->gameObject());
    if (totalQuestsCompleted) totalQuestsCompleted->SetValue(totalQuestsCompleted->Value() + 1);
}

}  // namespace game
