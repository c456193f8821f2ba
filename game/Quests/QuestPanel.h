#pragma once
// One card of the quest board: the quest's icon, text, rewards, progress
// and claim button, with a refresh timer that replaces the quest when its
// time comes or the player pays to skip.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class AlertIndicator;
class IntVariable;
class QuestSO;
class RefreshPanel;

class QuestPanel : public engine::Behaviour {
public:
    QuestSO* quest = nullptr;
    engine::Handle<engine::CanvasGroup> questCanvas, completeCanvas;
    engine::Handle<RefreshPanel> refresh;
    engine::Handle<engine::Image> questIcon, extraIcon;
    engine::Handle<engine::Text> questDesc, coinCount, extraCount, progressText, claimText, refreshButtonText;
    engine::Handle<engine::Slider> progressSlider;
    engine::Handle<engine::Button> claimButton;
    int order = 0;
    engine::Handle<AlertIndicator> indicator;
    IntVariable* totalQuestsCompleted = nullptr;
    std::string skipString = "quest_skip", newString = "quest_new";  // locale keys
    // Bound by the board when the card is made.
    std::function<QuestSO*(int)> GetNewQuest;
    float textOffAlpha = 0.5f;

    // After every claim.
    static inline engine::Event<> OnQuestCompletedStatic;

    void SetPanel();
    void NewQuest();
    void NewQuestInstant();
    void CompleteQuest();

    void Start() override;
    void Update() override;
};

}  // namespace game
