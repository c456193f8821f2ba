#pragma once
// The story flags' values, carried between records. Never saved.
namespace game {

struct TutorialStatesValues {
    bool hasSeenIntro = false;
    bool hasSeenTutorial = false;
    bool hasSeenBlacksmith = false;
    bool hasSeenShopkeeper = false;
    bool hasFinishedBlacksmith = false;
    bool hasFinishedShopkeeper = false;
    bool hasFinishedIntro = false;
    bool hasSeenWitchIntro = false;
    bool hasOpenedVoidEntrance = false;
    bool hasWatchedEnding = false;
    bool hasCompletedBombRoom = false;
    bool operator==(const TutorialStatesValues&) const = default;
};

}  // namespace game
