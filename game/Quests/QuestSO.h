#pragma once
// A rotating quest. The base holds the saved progress; each kind counts its
// own static events between OnBegin and OnEnd (that comes with the quests).
#include "engine/assets/FieldVisitor.h"
#include "game/Misc/ManagedScriptableObject.h"

namespace game {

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

    void OnBegin() override {}
    void OnEnd() override {}
    void Describe(engine::FieldVisitor& v) override;
};

#define QUELMIRE_QUEST_KIND(Kind)       \
    class Kind : public QuestSO {       \
        QUELMIRE_ASSET(Kind)            \
    };

QUELMIRE_QUEST_KIND(AbilityQuest)
QUELMIRE_QUEST_KIND(EnemyQuest)
QUELMIRE_QUEST_KIND(FloorQuest)
QUELMIRE_QUEST_KIND(SmeltQuest)
QUELMIRE_QUEST_KIND(TilesQuest)

#undef QUELMIRE_QUEST_KIND

}  // namespace game
