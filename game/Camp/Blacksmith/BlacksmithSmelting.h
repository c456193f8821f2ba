#pragma once
// The blacksmith's forge: turns a smeltable input into its result one item
// at a time, taking the input and fuel as each item completes. Its state
// lives in saved variables; at camp start the time since the last completed
// item is credited at once, as far as fuel and input last.
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Text;
class Transform;
struct Template;
}  // namespace engine

namespace game {

class AlertIndicator;
class AudioEventSO;
class BlacksmithFire;
class BoolVariable;
class DialogueGameEvent;
class DialogueSO;
class IntVariable;
class Inventory;
class ItemScriptableObject;
class ItemUIFrame;
class ItemVariable;
class Popup;
class SkillSO;
class StringVariable;
class TimeVariable;

class BlacksmithSmelting : public engine::Behaviour {
public:
    bool disableOfflineSmelting = false;
    engine::Handle<Popup> smeltingItemsPopup;
    engine::Handle<ItemUIFrame> inputItem, outputItem, fuelItem;
    engine::Handle<engine::Transform> smeltingItemsTransform;
    const engine::Template* itemFrameTemplate = nullptr;
    std::vector<engine::Handle<ItemUIFrame>> smeltingItems;
    engine::Handle<engine::Button> startButton, stopButton, collectButton, boostButton;
    engine::Handle<BlacksmithFire> flameScript;
    engine::Handle<engine::Text> timeText;
    AudioEventSO *smeltSound = nullptr, *extinguishSound = nullptr, *boostSound = nullptr;
    // Locale keys: one argument each ({0} seconds; {0} s, {1} min, {2} h).
    std::string timeSeconds = "forge_time_seconds", timeHours = "forge_time_hours";
    engine::Handle<AlertIndicator> inputIndicator, collectIndicator, startIndicator;
    Inventory* playerInventory = nullptr;
    // Saved.
    StringVariable* smeltingInput = nullptr;
    IntVariable* inputCount = nullptr;
    IntVariable* outputCount = nullptr;
    BoolVariable* isSmelting = nullptr;
    TimeVariable* lastSmeltedTime = nullptr;
    // The last catch-up, for the welcome-back popup.
    ItemVariable* smeltingOutputItem = nullptr;
    IntVariable* smeltingOfflineCount = nullptr;
    IntVariable* totalSmeltedCount = nullptr;  // lifetime counter
    DialogueGameEvent* showDialogueEvent = nullptr;
    DialogueSO* smeltBoostDialogue = nullptr;
    // Locale key taking the current item's time, the item's length and the
    // time left.
    std::string timeFormat = "forge_time_format";
    SkillSO* efficientForgerSkill = nullptr;
    static constexpr int efficientForgerSpeed = 4;
    static constexpr int efficientForgerFuel = 2;

    // The finished item and how many: one at a time in play, all at once for
    // the items credited at camp start (a month away makes a thousand).
    static inline engine::Event<ItemScriptableObject*, int> OnItemSmeltedStatic;

    float smeltTimer = 0;
    bool playSounds = true;
    engine::Tween boostAnimationDelay;
    bool initialized = false;

    bool HasEfficientForger() const;
    int SpeedMultiplier() const { return HasEfficientForger() ? efficientForgerSpeed : 1; }
    int FuelCost() const { return HasEfficientForger() ? efficientForgerFuel : 1; }
    int FuelCount() const;
    int CurrentInputCount() const;
    bool Smelting() const;
    bool CanSmelt() const;
    bool CanBoost() const;
    // The input's seconds per output item; 0 without a usable input.
    int SmeltingLength() const;

    void StartSmelting();
    void ManualStopSmelting();
    void StopSmelting();
    void CollectOutput();
    void TryBoost();
    void ToggleSounds(bool on) { playSounds = on; }
    void OpenChangeInput(ItemScriptableObject* item);
    void SelectNewInput(ItemScriptableObject* item);
    void CalculateOfflineProgress(engine::TimeSpan away);
    void InitialiseSmelting();
    void InstantiateSmeltingItems();
    void SetupButtons();
    void SetTimeText(float time);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SmeltItem();
    void UpdateBadges();
    void RedrawSlots();
    void RereadInputCount();
    void ResetFill();
    void Select(engine::Button* button);
    void WireListSlot(ItemUIFrame* frame);
    engine::SubscriptionSet listSubscriptions;
    engine::Subscription inputClick;
};

}  // namespace game
