/*
 * Subscribes to the room's start to switch the action off; StartChecking switches it back on and
 * hands the localized prompt to the text panel.
 */
#include "game/UI/TutorialInputChecker.h"

#include "engine/input/InputAction.h"
#include "engine/text/Localization.h"
#include "game/Generation/SpecialRooms/TutorialRoom.h"
#include "game/UI/TutorialInputText.h"

namespace game {

void TutorialInputChecker::OnEnable() {
    initSub = TutorialRoom::OnTutorialRoomInitStatic.Subscribe([this] { Init(); });
}

void TutorialInputChecker::OnDisable() { initSub = {}; }

void TutorialInputChecker::Init() {
    if (action) action->Disable();
}

void TutorialInputChecker::StartChecking() {
    if (action) action->Enable();
    auto& loc = engine::Localization::Get();
    // An empty key skips the lookup, and NewCheck hides the description when given an empty
    // string.
    const std::string description = desc.empty() ? std::string() : loc.GetString(desc);
    if (tutorialInputText)
        tutorialInputText->NewCheck(loc.GetString(actionName), action ? action->name : std::string(), description, mobileIcon,
                                    mobileIconScale);
}

}  // namespace game
