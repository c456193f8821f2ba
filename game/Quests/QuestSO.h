#pragma once
// A rotating quest: asks the player to do one thing a number of times for
// coins and, optionally, an item. The base draws a target and a variant and
// keeps the saved progress; each kind counts its own static events between
// OnBegin and OnEnd, in the camp and the caves alike.
#include <string>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "game/Managers/LevelManager.h"
#include "game/Misc/ManagedScriptableObject.h"
#include "game/Quests/QuestData.h"

namespace game {

class GameData;
class ItemScriptableObject;
class NotificationGameEvent;
class StatSO;
class TimeVariable;

class QuestSO : public ManagedScriptableObject {
public:
    // For references by asset name; each kind names itself.
    static constexpr const char* kTypeName = "QuestSO";

    // Saved, in this order.
    bool active = false;
    int order = 0;
    bool completed = false;
    int progress = 0;
    int currentQuestIndex = 0;
    int currentVariantIndex = 0;
    TimeVariable* refreshTarget = nullptr;  // configured

    // Configured.
    std::vector<QuestData> questSelection;
    std::string questDesc;  // locale key of the description format
    float iconScale = 2;
    StatSO* playerLuck = nullptr;
    std::string notificationString;  // locale key
    GameData* gameData = nullptr;
    NotificationGameEvent* notificationEvent = nullptr;

    // After every progress change of any quest.
    static inline engine::Event<> OnQuestProgressChanged;

    void OnBegin() override {}
    void OnEnd() override {}
    virtual void NewQuest();
    virtual bool CheckQuestValid(IQuestable* checkType) const = 0;
    virtual std::string GetIcon() const = 0;
    virtual std::string GetDesc() const = 0;

    std::string QuestDesc() const;
    // The drawn entry, or none (logged) for an index outside the list.
    const QuestData* GetQuest() const;
    const QuestVariant* GetVariant() const;
    int Target() const;
    float GetProgress() const;
    int GetCoinReward() const;
    ItemScriptableObject* GetExtraReward() const;
    int GetExtraRewardCount() const;
    bool CheckTimeExpired() const;
    // Both saved indices point into the lists (checked at load).
    bool HasValidIndices() const;

    void IncreaseProgress(int amount);
    void CompleteQuest(engine::Vector3 origin);

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

protected:
    // The drawn entry's target when it is of kind T.
    template <class T>
    T* TypeAs() const {
        const QuestData* q = GetQuestQuiet();
        return q ? dynamic_cast<T*>(q->type) : nullptr;
    }
    bool CaveOpen(LevelManager::CaveVariants cave) const;
    const QuestData* GetQuestQuiet() const;
    engine::SubscriptionSet counting;

private:
    int ChooseQuest();
    int selectMax = 100;
};

}  // namespace game
