#pragma once
// Measures the time away at camp start, hands the time since the forge's
// last item to the forge and shows what was smelted and which potions ran
// out meanwhile in a welcome-back popup. Stamps the last login on every
// save.
#include <map>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/Unlockables/PotionSO.h"

namespace engine {
class Text;
}

namespace game {

class GameData;
class IntVariable;
class ItemUIFrame;
class ItemVariable;
class Popup;
class TimeVariable;

class OfflineTracker : public engine::Behaviour {
public:
    TimeVariable* lastLogin = nullptr;
    TimeVariable* lastSmeltTime = nullptr;
    engine::Handle<Popup> popup;
    engine::Handle<engine::GameObject> smeltingTab;
    engine::Handle<ItemUIFrame> smeltingOutputFrame;
    engine::Handle<engine::Text> smeltingSubheading, offlineTimeText;
    engine::Handle<engine::GameObject> offlineTimerRoot, potionRoot;
    std::map<PotionSO::PotionType, engine::Handle<engine::GameObject>> potionImages;
    ItemVariable* offlineSmeltingOutputItem = nullptr;
    IntVariable* offlineSmeltingCount = nullptr;
    GameData* gameData = nullptr;
    // Locale keys: seconds, minutes, hours; the count and the item's name.
    std::string timeFormat = "welcome_time_away";
    std::string smeltingSubheadingText = "welcome_smelted";

    static inline engine::TimeSpan offlineTime, smeltTime;
    static inline engine::Event<engine::TimeSpan> OnCalculateOffline;
    static inline engine::Event<engine::TimeSpan> OnCalculateSmelt;

    void CalculateOffline();
    void StoreTime();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // The last login as loaded, before this visit's first save stamps it.
    engine::DateTime loginAsLoaded;
};

}  // namespace game
