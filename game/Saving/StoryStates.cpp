/*
 * Groups the 11 story flags as pointers to shared BoolVariable objects, which either come from
 * elsewhere or are created and owned by NewTutorial. AsValues turns them into plain bools and
 * CopyStates writes such bools back through the setters, so progress can pass between two groups
 * without sharing flags. Both tolerate missing flags, while Validate reports them.
 */
#include "game/Saving/StoryStates.h"

#include "game/Variables/BoolVariable.h"

namespace game {

std::array<BoolVariable*, 11> StoryStates::Flags() const {
    // NewTutorial's indices 0 to 10 and Describe follow this same order, so a new flag has to go
    // into all three and raise the array size.
    return {hasSeenIntro, hasSeenTutorial, hasSeenBlacksmith, hasFinishedBlacksmith, hasSeenShopkeeper, hasFinishedShopkeeper,
            hasFinishedIntro, hasSeenWitchIntro, hasOpenedVoidEntrance, hasWatchedEnding, hasCompletedBombRoom};
}

bool StoryStates::Validate() const {
    for (auto* f : Flags())
        if (!f) return false;
    return true;
}

StoryStates StoryStates::NewTutorial() {
    StoryStates s;
    // Shared ownership lets copies of the group point at the same flags, which live until the last
    // copy is gone.
    s.owned = std::make_shared<std::array<std::unique_ptr<BoolVariable>, 11>>();
    // The slots start out null and must be filled before the raw pointers are taken from them.
    for (auto& f : *s.owned) f = std::make_unique<BoolVariable>();
    auto& o = *s.owned;
    s.hasSeenIntro = o[0].get();
    s.hasSeenTutorial = o[1].get();
    s.hasSeenBlacksmith = o[2].get();
    s.hasFinishedBlacksmith = o[3].get();
    s.hasSeenShopkeeper = o[4].get();
    s.hasFinishedShopkeeper = o[5].get();
    s.hasFinishedIntro = o[6].get();
    s.hasSeenWitchIntro = o[7].get();
    s.hasOpenedVoidEntrance = o[8].get();
    s.hasWatchedEnding = o[9].get();
    s.hasCompletedBombRoom = o[10].get();
    return s;
}

TutorialStatesValues StoryStates::AsValues() const {
    // A missing flag reads as false.
    auto v = [](BoolVariable* b) { return b && b->Value(); };
    TutorialStatesValues t;
    // Only the presence of hasSeenIntro counts here, not its value. With seen true and finished
    // false, the result is false, and CopyStates then writes that false into the target's
    // hasSeenIntro.
    t.hasSeenIntro = hasSeenIntro && v(hasFinishedIntro);
    t.hasSeenTutorial = v(hasSeenTutorial);
    t.hasSeenBlacksmith = v(hasSeenBlacksmith);
    t.hasSeenShopkeeper = v(hasSeenShopkeeper);
    t.hasFinishedBlacksmith = v(hasFinishedBlacksmith);
    t.hasFinishedShopkeeper = v(hasFinishedShopkeeper);
    t.hasFinishedIntro = v(hasFinishedIntro);
    t.hasSeenWitchIntro = v(hasSeenWitchIntro);
    t.hasOpenedVoidEntrance = v(hasOpenedVoidEntrance);
    t.hasWatchedEnding = v(hasWatchedEnding);
    t.hasCompletedBombRoom = v(hasCompletedBombRoom);
    return t;
}

void StoryStates::CopyStates(const TutorialStatesValues& t) {
    // Missing flags are skipped, so a partly filled group takes the values it has room for.
    auto set = [](BoolVariable* b, bool value) {
        if (b) b->SetValue(value);
    };
    set(hasSeenIntro, t.hasSeenIntro);
    set(hasSeenTutorial, t.hasSeenTutorial);
    set(hasSeenBlacksmith, t.hasSeenBlacksmith);
    set(hasSeenShopkeeper, t.hasSeenShopkeeper);
    set(hasFinishedBlacksmith, t.hasFinishedBlacksmith);
    set(hasFinishedShopkeeper, t.hasFinishedShopkeeper);
    set(hasFinishedIntro, t.hasFinishedIntro);
    set(hasSeenWitchIntro, t.hasSeenWitchIntro);
    set(hasOpenedVoidEntrance, t.hasOpenedVoidEntrance);
    set(hasWatchedEnding, t.hasWatchedEnding);
    set(hasCompletedBombRoom, t.hasCompletedBombRoom);
}

void StoryStates::Describe(engine::FieldVisitor& v) {
    v.Field("hasSeenIntro", hasSeenIntro);
    v.Field("hasSeenTutorial", hasSeenTutorial);
    v.Field("hasSeenBlacksmith", hasSeenBlacksmith);
    v.Field("hasFinishedBlacksmith", hasFinishedBlacksmith);
    v.Field("hasSeenShopkeeper", hasSeenShopkeeper);
    v.Field("hasFinishedShopkeeper", hasFinishedShopkeeper);
    v.Field("hasFinishedIntro", hasFinishedIntro);
    v.Field("hasSeenWitchIntro", hasSeenWitchIntro);
    v.Field("hasOpenedVoidEntrance", hasOpenedVoidEntrance);
    v.Field("hasWatchedEnding", hasWatchedEnding);
    v.Field("hasCompletedBombRoom", hasCompletedBombRoom);
}

}  // namespace game
