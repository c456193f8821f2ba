#pragma once
// Counts potion time down once per real second in scenes that tick potions,
// and announces every potion that runs out.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace game {

class AudioEventSO;
class GameData;
class NotificationGameEvent;
class PotionSO;

class PotionTracker : public engine::Behaviour {
public:
    // Configured.
    GameData* gameData = nullptr;
    NotificationGameEvent* expireNotification = nullptr;
    // Key in the effects locale table, with the potion's name as {0}.
    std::string notificationTitle;
    AudioEventSO* expireSound = nullptr;
    bool tickPotions = false;

    // Real seconds toward the next tick; the remainder of a second carries.
    float seconds = 0;
    std::vector<PotionSO*> activePotions;

    // Potions that ran out, until a reader clears the list.
    static inline std::vector<PotionSO*> expiredPotions;
    static inline engine::Event<PotionSO*> OnPotionActive;
    static inline engine::Event<PotionSO*> OnPotionExpire;

    void Start() override;
    void Update() override;

private:
    void CheckPotions();
};

}  // namespace game
