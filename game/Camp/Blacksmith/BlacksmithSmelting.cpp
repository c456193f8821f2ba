/*
 * Runs the forge on a timer: Update adds scaled time to smeltTimer, and once that reaches the
 * input's length SmeltItem charges input and fuel, counts the output and stops the forge if
 * CanSmelt fails. CalculateOfflineProgress credits whole items in one step instead. CanSmelt reads
 * inputCount, a copy of the inventory's amount, so RereadInputCount has to run first after the
 * input or the inventory changes. InitialiseSmelting restores the saved input once, from Start or
 * the offline event, whichever comes first.
 */
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Camp/Blacksmith/BlacksmithFire.h"
#include "game/Camp/Blacksmith/OfflineTracker.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Skills/SkillSO.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/ItemVariable.h"
#include "game/Variables/StringVariable.h"
#include "game/Variables/TimeVariable.h"

namespace game {

namespace {
// Progress and offline time are divided by the length, so an item with a zero length or cost is
// refused here.
bool Usable(const ItemScriptableObject* item) {
    return item && item->IsSmeltable() && item->smeltingResult && item->smeltingLength > 0 && item->smeltingCost > 0;
}
// Pads to two digits, so 7 becomes 07 in the time left.
std::string Two(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}
}  // namespace

bool BlacksmithSmelting::HasEfficientForger() const { return efficientForgerSkill && efficientForgerSkill->IsUnlocked(); }

// Gives 0 when the fuel slot or the inventory is missing. As FuelCost is at least 1, CanSmelt and
// CanBoost then fail, which is why SmeltItem and TryBoost can use playerInventory unchecked.
int BlacksmithSmelting::FuelCount() const {
    if (!fuelItem || !fuelItem->item || !playerInventory) return 0;
    return playerInventory->CountOf(fuelItem->item->itemId);
}

int BlacksmithSmelting::CurrentInputCount() const {
    if (!inputItem || !inputItem->item || !playerInventory) return 0;
    return playerInventory->CountOf(inputItem->item->itemId);
}

bool BlacksmithSmelting::Smelting() const { return isSmelting && isSmelting->Value(); }

int BlacksmithSmelting::SmeltingLength() const {
    return inputItem && Usable(inputItem->item) ? inputItem->item->smeltingLength : 0;
}

bool BlacksmithSmelting::CanSmelt() const {
    // A positive length also proves that inputItem is set, so the next line may dereference it.
    if (SmeltingLength() <= 0 || !inputCount) return false;
    return FuelCount() >= FuelCost() && inputCount->Value() >= inputItem->MinimumCount();
}

bool BlacksmithSmelting::CanBoost() const { return Smelting() && FuelCount() >= FuelCost() + 1; }

void BlacksmithSmelting::Awake() {
    if (inputItem) {
        inputItem->Clickable = true;
        inputItem->UseSmeltingCost = true;
        inputClick = inputItem->OnClick.Subscribe([this](ItemScriptableObject* item) { OpenChangeInput(item); });
    }
    // The output slot is given outputCount, the finished items not yet collected.
    if (outputItem && outputCount) {
        outputItem->UseCustomCount = true;
        outputItem->ItemCount = outputCount;
    }
    for (auto& slot : smeltingItems)
        if (slot) WireListSlot(slot.Get());
}

// Shared by the slots placed in the scene and those built by InstantiateSmeltingItems, which
// clears listSubscriptions before it wires new ones.
void BlacksmithSmelting::WireListSlot(ItemUIFrame* frame) {
    frame->Clickable = true;
    listSubscriptions += frame->OnClick.Subscribe([this](ItemScriptableObject* item) { SelectNewInput(item); });
}

void BlacksmithSmelting::OnEnable() {
    enabledSubscriptions += OfflineTracker::OnCalculateSmelt.Subscribe(
        [this](engine::TimeSpan away) { CalculateOfflineProgress(away); });
    if (playerInventory)
        enabledSubscriptions += playerInventory->OnUpdateInventory.Subscribe([this] {
            // The count comes first because SetupButtons decides through CanSmelt, which reads
            // inputCount.
            RereadInputCount();
            RedrawSlots();
            SetupButtons();
        });
}

void BlacksmithSmelting::OnDisable() {}

void BlacksmithSmelting::Start() {
    InitialiseSmelting();
    engine::Handle<BlacksmithSmelting> self(this);
    // Deferred so that it runs after the slots' own start; an empty forge is then blanked again.
    Invoke("Reread", 0, [self] {
        if (!self) return;
        self->RereadInputCount();
        self->SetupButtons();
        // The slots drew themselves at their own start.
        if (self->inputItem && !self->inputItem->item) {
            self->inputItem->Empty();
            if (self->outputItem) self->outputItem->Empty();
        }
    });
}

void BlacksmithSmelting::OnDestroy() { boostAnimationDelay.Kill(false); }

void BlacksmithSmelting::InitialiseSmelting() {
    // Start and CalculateOfflineProgress both call this; the second call must not reload the input
    // or reset the display.
    if (initialized) return;
    initialized = true;
    ItemScriptableObject* input = nullptr;
    // An unset value becomes an empty id, which leaves the forge empty without a warning.
    const std::string id = smeltingInput && smeltingInput->Value() ? *smeltingInput->Value() : std::string();
    if (!id.empty()) {
        input = LootManager::GetItemScriptableObject(id);
        if (!Usable(input)) {
            // A save from another version, or edited by hand: nothing to
            // smelt, and nothing is taken.
            engine::Log::Warning("The forge's input '" + id + "' is not a smeltable item; the forge is empty");
            input = nullptr;
            if (isSmelting && isSmelting->Value()) isSmelting->SetValue(false);
        }
    }
    if (inputItem) inputItem->item = input;
    if (outputItem) outputItem->item = input ? input->smeltingResult : nullptr;
    if (!input) {
        if (inputItem) inputItem->Empty();
        if (outputItem) outputItem->Empty();
    } else {
        RedrawSlots();
    }
    ResetFill();
    SetupButtons();
}

void BlacksmithSmelting::RereadInputCount() {
    // With no input item the old count stays, and CanSmelt is false anyway because the length is
    // 0.
    if (inputCount && inputItem && inputItem->item) inputCount->SetValue(CurrentInputCount());
}

void BlacksmithSmelting::RedrawSlots() {
    // Empty input and output slots are skipped, so they keep the look Empty gave them.
    if (inputItem && inputItem->item) inputItem->SetupFrame();
    if (fuelItem) fuelItem->SetupFrame();
    if (outputItem && outputItem->item) outputItem->SetupFrame();
    for (auto& slot : smeltingItems)
        if (slot) slot->SetupFrame();
}

void BlacksmithSmelting::ResetFill() {
    if (flameScript) flameScript->SetFill(0);
    SetTimeText(0);
}

void BlacksmithSmelting::UpdateBadges() {
    bool idle = !Smelting();
    auto set = [](engine::Handle<AlertIndicator>& badge, bool on) {
        // Update calls this every frame, so a badge is touched only when its state changes.
        if (!badge || badge->IsActive() == on) return;
        on ? badge->Activate() : badge->Deactivate();
    };
    set(collectIndicator, idle && outputCount && outputCount->Value() > 0);
    set(startIndicator, idle && CanSmelt());
    bool other = false;
    if (idle && FuelCount() > FuelCost() && playerInventory)
        for (auto& slot : smeltingItems) {
            if (!slot || !slot->item || (inputItem && slot->item == inputItem->item)) continue;
            if (playerInventory->CountOf(slot->item->itemId) > slot->item->smeltingCost) {
                other = true;
                break;
            }
        }
    set(inputIndicator, other);
}

void BlacksmithSmelting::Update() {
    UpdateBadges();
    if (!Smelting()) return;
    // Tested before any time is added, since the inventory can change between frames. Past this
    // line the length is above 0 and SmeltItem's pointers are set.
    if (!CanSmelt()) return StopSmelting();
    // The skill speeds up the timer and leaves the length alone: at 4 times the speed, a 20-second
    // item is done in 5 seconds.
    smeltTimer += engine::Time::deltaTime * static_cast<float>(SpeedMultiplier());
    float length = static_cast<float>(SmeltingLength());
    float fill = smeltTimer / length;
    if (flameScript) flameScript->SetFill(fill);
    SetTimeText(smeltTimer);
    // At most one item completes per frame; a larger surplus stays in the timer for the next
    // frames.
    if (fill >= 1) SmeltItem();
}

void BlacksmithSmelting::SmeltItem() {
    ItemScriptableObject* input = inputItem->item;
    ItemScriptableObject* output = input->smeltingResult;
    // Subtracted, not zeroed, to carry the surplus over: with a length of 10, a timer at 10.3
    // starts the next item at 0.3.
    smeltTimer -= static_cast<float>(SmeltingLength());
    if (outputItem) outputItem->AdjustItemCount(1);
    if (totalSmeltedCount) totalSmeltedCount->SetValue(totalSmeltedCount->Value() + 1);
    int cost = inputItem->MinimumCount();
    int fuel = FuelCost();
    playerInventory->RemoveFromDictionary(input->itemId, cost);
    if (fuelItem && fuelItem->item) playerInventory->RemoveFromDictionary(fuelItem->item->itemId, fuel);
    // Refreshes inputCount after the removal, so the CanSmelt test below doesn't count input
    // already spent.
    RereadInputCount();
    RedrawSlots();
    if (collectButton) collectButton->interactable = outputCount && outputCount->Value() > 0;
    // Just after a boost the burn-off is skipped, and the fill goes on following the timer.
    if (!boostAnimationDelay.IsActive() && flameScript) flameScript->FadeOutFill();
    if (!CanSmelt()) StopSmelting();
    OnItemSmeltedStatic.Invoke(output, 1);
    if (playSounds && smeltSound) smeltSound->PlayOneShot();
    if (lastSmeltedTime) lastSmeltedTime->SetValue(engine::Clock::Now());
}

// Shows the current item's time, the item's length and the time left for all the items that fuel
// and input allow. Fuel 9, input 8 and a minimum of 2 give min(9, 4) = 4 items; at 1000 seconds
// each that is 4000 seconds, or 1 h 06 min 40 s. With the skill, fuel allows 9 / 2 = 4 items, and
// a quarter of the time is left. The time already spent on the current item isn't subtracted.
void BlacksmithSmelting::SetTimeText(float time) {
    if (!timeText) return;
    int length = SmeltingLength();
    int min = inputItem ? inputItem->MinimumCount() : 0;
    int fuelCost = FuelCost();
    int left = 0;
    if (min > 0 && fuelCost > 0 && inputCount)
        left = std::max(0, std::min(FuelCount() / fuelCost, inputCount->Value() / min));
    float total = static_cast<float>(left) * static_cast<float>(length) / static_cast<float>(SpeedMultiplier());
    long long s = static_cast<long long>(total);
    auto& loc = engine::Localization::Get();
    std::string a = loc.GetString(timeSeconds, {std::to_string(static_cast<int>(time))});
    std::string b = loc.GetString(timeSeconds, {std::to_string(length)});
    std::string c = loc.GetString(timeHours, {Two(static_cast<int>(s % 60)), Two(static_cast<int>(s / 60 % 60)),
                                              std::to_string(s / 3600)});
    timeText->text = loc.GetString(timeFormat, {a, b, c});
}

void BlacksmithSmelting::Select(engine::Button* button) {
    if (!button) return;
    if (auto* events = engine::EventSystem::current()) events->SetSelectedGameObject(button->gameObject());
}

void BlacksmithSmelting::StartSmelting() {
    if (!CanSmelt() || Smelting()) return;
    // Set before the buttons are updated, because CanBoost is false until Smelting() is true.
    if (isSmelting) isSmelting->SetValue(true);
    smeltTimer = 0;
    if (startButton) startButton->interactable = false;
    if (stopButton) stopButton->gameObject()->SetActive(true);
    if (boostButton) boostButton->interactable = CanBoost();
    // Selected only after it has been switched on; the start button that had the focus is now
    // disabled.
    Select(stopButton.Get());
    if (flameScript) flameScript->Active();
    // Stamped at the start as well as at each completion, so idle time before this run isn't taken
    // for smelting time.
    if (lastSmeltedTime) lastSmeltedTime->SetValue(engine::Clock::Now());
}

void BlacksmithSmelting::ManualStopSmelting() {
    // The selection moves away before StopSmelting hides the stop button.
    Select(startButton.Get());
    StopSmelting();
}

// Drops the unfinished item's progress. Its input and regular fuel were never taken, as SmeltItem
// charges them on completion, so there is nothing to give back. SmeltItem, Update and
// SelectNewInput call this too, without moving the selection.
void BlacksmithSmelting::StopSmelting() {
    // Cleared first, because SetupButtons reads it to show the start button and hide the stop
    // button.
    if (isSmelting) isSmelting->SetValue(false);
    smeltTimer = 0;
    SetupButtons();
    if (flameScript) {
        flameScript->Inactive();
        flameScript->SetFill(0);
    }
    if (playSounds && extinguishSound) extinguishSound->PlayOneShot();
    SetTimeText(0);
}

void BlacksmithSmelting::SetupButtons() {
    bool smelting = Smelting();
    if (startButton) startButton->interactable = CanSmelt() && !smelting;
    if (stopButton) stopButton->gameObject()->SetActive(smelting);
    if (boostButton) {
        auto* events = engine::EventSystem::current();
        // A selected boost button about to be disabled would leave the focus on a dead control, so
        // the collect button takes it.
        if (!CanBoost() && events && events->currentSelectedGameObject() == boostButton->gameObject())
            Select(collectButton.Get());
        boostButton->interactable = CanBoost();
    }
    if (collectButton) collectButton->interactable = outputCount && outputCount->Value() > 0;
}

void BlacksmithSmelting::TryBoost() {
    if (!CanBoost()) return;
    // The first press only shows the explanation and spends no fuel; the boost itself needs
    // another press.
    if (smeltBoostDialogue && !smeltBoostDialogue->hasViewed) {
        if (showDialogueEvent) showDialogueEvent->Raise(std::make_shared<DialogueEventData>(smeltBoostDialogue, nullptr));
        smeltBoostDialogue->hasViewed = true;
        return;
    }
    playerInventory->RemoveFromDictionary(fuelItem->item->itemId, FuelCost());
    // Adds what one second of normal running would: 1 without the skill, 4 with it. Update
    // completes the item if this passes its length.
    smeltTimer += static_cast<float>(SpeedMultiplier());
    if (playSounds && boostSound) boostSound->PlayOneShot();
    boostAnimationDelay.Kill(false);
    // An empty call that serves as a 0.25-second marker: SmeltItem checks whether it is active.
    // Killing the old one first restarts the window on repeated boosts.
    boostAnimationDelay = engine::Tweens::DelayedCall(0.25f, [] {}).SetLink(gameObject());
}

void BlacksmithSmelting::OpenChangeInput(ItemScriptableObject*) {
    if (smeltingItemsPopup) smeltingItemsPopup->Display();
}

void BlacksmithSmelting::SelectNewInput(ItemScriptableObject* item) {
    if (!Usable(item)) {
        engine::Log::Warning("The forge cannot smelt " + std::string(item ? item->itemId : "nothing"));
        return;
    }
    // Collected while outputItem still holds the old result; after the switch the same count would
    // be paid out as the new item.
    if (outputCount && outputCount->Value() > 0) CollectOutput();
    if (inputItem) inputItem->item = item;
    if (smeltingInput) smeltingInput->SetValue(item->itemId);
    // Has to follow the change of inputItem, whose item decides what is counted.
    RereadInputCount();
    if (outputItem) {
        outputItem->item = item->smeltingResult;
        outputItem->SetupFrame();
    }
    if (inputItem) inputItem->SetupFrame();
    if (Smelting()) StopSmelting();
    ResetFill();
    SetupButtons();
    if (smeltingItemsPopup) smeltingItemsPopup->Hide();
}

void BlacksmithSmelting::CollectOutput() {
    if (!outputCount || outputCount->Value() <= 0) return;
    ItemScriptableObject* output = outputItem ? outputItem->item : nullptr;
    // Without an output item the count is left as it is, so nothing waiting is lost.
    if (!output) return;
    int n = outputCount->Value();
    // Zeroed before the items are added, so whatever reacts to the fuller inventory already finds
    // the output empty.
    outputCount->SetValue(0);
    playerInventory->AddToDictionary(output->itemId, n);
    if (outputItem) outputItem->SetupFrame();
    if (collectButton) collectButton->interactable = false;
    Select(startButton.Get());
}

void BlacksmithSmelting::CalculateOfflineProgress(engine::TimeSpan away) {
    if (disableOfflineSmelting) return;
    // The offline event can arrive before Start, when the saved input isn't loaded yet.
    InitialiseSmelting();
    // A positive SmeltingLength means inputItem holds a usable item, so it is read unchecked
    // below.
    if (!Smelting() || SmeltingLength() <= 0 || !inputCount || !outputCount || !playerInventory) return;
    ItemScriptableObject* input = inputItem->item;
    ItemScriptableObject* output = input->smeltingResult;
    auto& dict = playerInventory->InventoryDictionary;
    int held = CurrentInputCount();
    // The saved count may exceed what the inventory holds; lowering it keeps the credit from
    // spending input that isn't there.
    if (inputCount->Value() > held) inputCount->SetValue(held);
    int min = inputItem->MinimumCount();
    // Whole items that fuel and input can pay for. With 5 fuel, 12 input and a minimum of 3, that
    // is min(5, 4) = 4, or min(2, 4) = 2 with the skill's fuel cost of 2.
    int limit = std::min(FuelCount() / FuelCost(), inputCount->Value() / min);
    // The quotient is bounded by what the forge can spend before it becomes
    // an integer, so no span (a year, a clock gone wild) can overflow it; a
    // clock set back credits nothing.
    float seconds = static_cast<float>(std::max(0.0, away.TotalSeconds()));
    // 100 seconds away at a length of 30 give 3.33, so 3 items without the skill; with it 13.33,
    // cut to the limit of 2 from the example above.
    float byTime = static_cast<float>(SpeedMultiplier()) * seconds / static_cast<float>(SmeltingLength());
    // Written as a negated test so that a NaN becomes 0 too.
    if (!(byTime >= 0)) byTime = 0;
    byTime = std::min(byTime, static_cast<float>(std::max(0, limit)));
    int n = static_cast<int>(std::floor(byTime));
    if (n > 0) {
        // Changes the counts directly; OnUpdateInventory is raised once below, when the output and
        // the totals are already up to date.
        dict[input->itemId].count -= n * min;
        if (fuelItem && fuelItem->item) dict[fuelItem->item->itemId].count -= n * FuelCost();
        outputCount->SetValue(outputCount->Value() + n);
        if (totalSmeltedCount) totalSmeltedCount->SetValue(totalSmeltedCount->Value() + n);
        OnItemSmeltedStatic.Invoke(output, n);
    }
    if (smeltingOutputItem) smeltingOutputItem->SetValue(output);
    // Set even when n is 0, so an earlier catch-up's count doesn't remain.
    if (smeltingOfflineCount) smeltingOfflineCount->SetValue(n);
    if (n > 0) playerInventory->OnUpdateInventory.Invoke();
    RereadInputCount();
    if (!CanSmelt()) StopSmelting();
    SetupButtons();
    RedrawSlots();
}

void BlacksmithSmelting::InstantiateSmeltingItems() {
    if (!smeltingItemsTransform || !itemFrameTemplate) return;
    // Runs backwards so that removing a child can't shift those still to be visited; children
    // without an ItemUIFrame are kept.
    for (int i = smeltingItemsTransform->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = smeltingItemsTransform->GetChild(i)->gameObject();
        if (child->GetComponent<ItemUIFrame>()) engine::World::Get().Destroy(child);
    }
    smeltingItems.clear();
    listSubscriptions.Clear();
    for (ItemScriptableObject* item : engine::AssetRegistry::Get().LoadAll<ItemScriptableObject>(LootManager::LootFolder)) {
        // Looser than Usable: an item without a result or length still gets a slot, but
        // SelectNewInput refuses it.
        if (!item->IsSmeltable()) continue;
        engine::GameObject* go = engine::World::Get().Instantiate(*itemFrameTemplate, smeltingItemsTransform.Get());
        auto* frame = go->GetComponent<ItemUIFrame>();
        if (!frame) continue;
        frame->item = item;
        frame->playerInventory = playerInventory;
        WireListSlot(frame);
        smeltingItems.emplace_back(frame);
    }
}

}  // namespace game
