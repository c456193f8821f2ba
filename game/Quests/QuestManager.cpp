/*
 * Matches the pool of quests to the cards on the board. Cards draw through a callback installed by
 * SetupQuests, and progress events set a flag that LateUpdate turns into one redraw. Start waits
 * for the first frames, then either restores the running quests or clears the board, depending on
 * the tutorial.
 */
#include "game/Quests/QuestManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Misc/IListExtensions.h"
#include "game/Quests/QuestPanel.h"
#include "game/Quests/QuestSO.h"
#include "game/UI/RefreshPanel.h"
#include "game/Variables/BoolVariable.h"

namespace game {

void QuestManager::Awake() {
    // Cards ask for quests from their first frame on.
    SetupQuests();
}

void QuestManager::OnEnable() {
    // A camp start can count a thousand smelted items: the cards are redrawn
    // once, at the end of the frame.
    enabledSubscriptions += QuestSO::OnQuestProgressChanged.Subscribe([this] { progressChanged = true; });
}

void QuestManager::LateUpdate() {
    if (!progressChanged) return;
    // Cleared before the redraw, so a change reported during it is kept for the next frame.
    progressChanged = false;
    RefreshQuests();
}

void QuestManager::Start() {
    engine::Handle<QuestManager> self(this);
    // The handle is a parameter and not a capture because a coroutine copies its parameters into
    // its frame, while captures would die with the lambda. It is tested again after each wait, as
    // the manager may be gone by then.
    StartRoutine([](engine::Handle<QuestManager> m) -> engine::Routine {
        co_await engine::NextFrame{};
        if (!m) co_return;
        if (m->hasWatchedTutorial && m->hasWatchedTutorial->Value()) {
            m->SetupQuests();
            m->RefreshQuests();
            co_return;
        }
        co_await engine::NextFrame{};
        if (m) m->ResetAllQuests();
    }(self));
}

void QuestManager::SetupQuests() {
    // Awake, Start and a reset all call this; the callbacks are installed once.
    if (setup) return;
    setup = true;
    engine::Handle<QuestManager> self(this);
    for (auto& card : questsPanels)
        if (card) card->GetNewQuest = [self](int order) { return self ? self->NewQuest(order) : nullptr; };
}

void QuestManager::RefreshQuests() {
    std::vector<QuestSO*> active;
    for (QuestSO* q : quests)
        if (q && q->active) active.push_back(q);
    // More active quests than cards cannot be shown, so the whole board starts over.
    if (active.size() > questsPanels.size()) {
        engine::Log::Warning("Too many active quests, resetting all quests.");
        ResetAllQuests();
        return;
    }
    std::stable_sort(active.begin(), active.end(), [](QuestSO* a, QuestSO* b) { return a->order < b->order; });
    // Closes gaps and duplicates in the order: active quests with 0, 2 and 2 become 0, 1 and 2,
    // and so match the card indexes used below.
    for (size_t i = 0; i < active.size(); ++i) active[i]->order = static_cast<int>(i);
    for (size_t i = 0; i < questsPanels.size(); ++i) {
        QuestPanel* card = questsPanels[i].Get();
        if (!card) continue;
        if (i < active.size()) {
            card->quest = active[i];
            card->SetPanel();
        } else {
            // The card's old quest may be another card's now: it lets go
            // before it asks, so the new draw takes nothing from a neighbour.
            card->quest = nullptr;
            if (card->refresh) card->refresh->ManualRefresh();
        }
    }
}

void QuestManager::ResetAllQuests() {
    SetupQuests();
    // Every quest is released before the first card asks, so the draws can use the whole pool.
    for (QuestSO* q : quests)
        if (q) q->active = false;
    for (auto& card : questsPanels)
        if (card) {
            card->quest = nullptr;
            if (card->refresh) card->refresh->ManualRefresh();
        }
}

QuestSO* QuestManager::NewQuest(int order) {
    // Shuffles the pool itself, which makes the first inactive entry a random pick. The stored
    // order of the pool means nothing for this reason.
    IListExtensions::Shuffle(quests);
    for (QuestSO* q : quests)
        if (q && !q->active) {
            // Sets the order but not the active flag; the card starts the quest with its own call
            // afterwards. Null is returned when all quests are in use.
            q->order = order;
            return q;
        }
    return nullptr;
}

void QuestManager::SetSelectable() {
    auto* events = engine::EventSystem::current();
    if (!events) return;
    for (auto& s : selectables)
        if (s && s->IsInteractable() && s->gameObject()->activeInHierarchy()) events->SetSelectedGameObject(s->gameObject());
}

}  // namespace game
