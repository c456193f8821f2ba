#pragma once
// The 11 story and tutorial flags of the save record, each a shared flag.
#include <array>
#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "game/Saving/TutorialStatesValues.h"

namespace game {

class BoolVariable;

struct StoryStates {
    // Intro cutscene.
    BoolVariable* hasSeenIntro = nullptr;
    // Tutorial.
    BoolVariable* hasSeenTutorial = nullptr;
    BoolVariable* hasSeenBlacksmith = nullptr;
    BoolVariable* hasFinishedBlacksmith = nullptr;
    BoolVariable* hasSeenShopkeeper = nullptr;
    BoolVariable* hasFinishedShopkeeper = nullptr;
    BoolVariable* hasFinishedIntro = nullptr;
    // Witch hut.
    BoolVariable* hasSeenWitchIntro = nullptr;
    // Ending.
    BoolVariable* hasOpenedVoidEntrance = nullptr;
    BoolVariable* hasWatchedEnding = nullptr;
    // Gameplay.
    BoolVariable* hasCompletedBombRoom = nullptr;

    // In saved order.
    std::array<BoolVariable*, 11> Flags() const;
    // True when all 11 flags are present.
    bool Validate() const;
    // A group of 11 fresh flags holding false, owned by the group.
    static StoryStates NewTutorial();
    // Snapshot; hasSeenIntro comes from hasFinishedIntro (a seen but unfinished
    // intro plays again).
    TutorialStatesValues AsValues() const;
    // Sets every present flag through its setter.
    void CopyStates(const TutorialStatesValues& values);

    void Describe(engine::FieldVisitor& v);

private:
    std::shared_ptr<std::array<std::unique_ptr<BoolVariable>, 11>> owned;
};

}  // namespace game
