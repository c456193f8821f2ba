/*
 * Works out how long the player was away and shows the result when the camp starts. Awake keeps
 * the stored login time in loginAsLoaded before OnEnable ties StoreTime to saves, because
 * StoreTime overwrites lastLogin with the present time. Start then runs CalculateOffline, which
 * publishes both time spans through static fields and events. It reads the smelting count only
 * after the events, so handlers can fill it in during the calls.
 */
#include "game/Camp/Blacksmith/OfflineTracker.h"

#include <set>

#include "engine/core/StaticReset.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/DataManager.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/UI/PotionTracker.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/ItemVariable.h"
#include "game/Variables/TimeVariable.h"

namespace game {

QUELMIRE_STATIC_RESET(OfflineTracker) {
    OfflineTracker::offlineTime = {};
    OfflineTracker::smeltTime = {};
    OfflineTracker::OnCalculateOffline.Clear();
    OfflineTracker::OnCalculateSmelt.Clear();
}

void OfflineTracker::Awake() {
    if (lastLogin) loginAsLoaded = lastLogin->Value();
}

void OfflineTracker::OnEnable() {
    enabledSubscriptions += DataManager::OnSaveData.Subscribe([this] { StoreTime(); });
}

void OfflineTracker::OnDisable() { StoreTime(); }

void OfflineTracker::Start() {
    // With the minimum value there is no earlier login to measure from, so nothing is calculated
    // and the popup stays shut.
    if (!loginAsLoaded.IsMinValue()) CalculateOffline();
}

void OfflineTracker::StoreTime() {
    if (lastLogin) lastLogin->SetValue(engine::Clock::Now());
}

void OfflineTracker::CalculateOffline() {
    // Zeroed before the events, so that a count left from an earlier run cannot pass for newly
    // smelted items.
    if (offlineSmeltingCount) offlineSmeltingCount->SetValue(0);
    engine::DateTime now = engine::Clock::Now();
    offlineTime = now - loginAsLoaded;
    OnCalculateOffline.Invoke(offlineTime);
    // Without a stored smelting time the span is zero, not the distance from the minimum date. The
    // stamp moves to now only after the event, so handlers still find the old one.
    smeltTime = lastSmeltTime && !lastSmeltTime->Value().IsMinValue() ? now - lastSmeltTime->Value() : engine::TimeSpan{};
    OnCalculateSmelt.Invoke(smeltTime);
    if (lastSmeltTime) lastSmeltTime->SetValue(now);

    // A set, because several expired potions of one type share a single image.
    std::set<PotionSO::PotionType> expired;
    for (PotionSO* potion : PotionTracker::expiredPotions)
        if (potion) expired.insert(potion->type);
    int smelted = offlineSmeltingCount ? offlineSmeltingCount->Value() : 0;
    if (smelted <= 0 && expired.empty()) return;

    if (popup) popup->Display();
    auto& loc = engine::Localization::Get();
    if (offlineTimerRoot) offlineTimerRoot->SetActive(offlineTime.TotalSeconds() > 0.5);
    if (offlineTime.TotalSeconds() > 0.5 && offlineTimeText) {
        // Whole seconds, split for the text: 3725 gives 5 seconds, 2 minutes and 1 hour, passed in
        // that order.
        int64_t s = offlineTime.ticks / engine::TimeSpan::TicksPerSecond;
        offlineTimeText->text = loc.GetString(
            timeFormat, {std::to_string(s % 60), std::to_string(s / 60 % 60), std::to_string(s / 3600 % 24)});
    }
    if (smeltingTab) smeltingTab->SetActive(smelted > 0);
    ItemScriptableObject* item = offlineSmeltingOutputItem ? offlineSmeltingOutputItem->Value() : nullptr;
    if (smelted > 0) {
        if (smeltingOutputFrame) {
            smeltingOutputFrame->item = item;
            if (!smeltingOutputFrame->UseCustomCount) smeltingOutputFrame->UseNewCustomCount(nullptr, smelted);
            smeltingOutputFrame->SetItemCount(smelted);
        }
        if (smeltingSubheading)
            smeltingSubheading->text =
                loc.GetString(smeltingSubheadingText, {std::to_string(smelted), item ? item->ItemName() : std::string()});
    }
    if (potionRoot) potionRoot->SetActive(!expired.empty());
    if (!expired.empty())
        for (auto& [type, image] : potionImages)
            if (image) image->SetActive(expired.contains(type));
    PotionTracker::expiredPotions.clear();
}

}  // namespace game
