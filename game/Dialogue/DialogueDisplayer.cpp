#include "game/Dialogue/DialogueDisplayer.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Input/InputManager.h"
#include "game/UI/Popup.h"
#include "game/UI/PopupInputs.h"

namespace game {

namespace {
engine::InputActionMap* MapOf(const char* mapName) {
    InputManager* im = InputManager::Instance();
    if (!im || !im->playerInput || !im->playerInput->actions) return nullptr;
    return im->playerInput->actions->FindActionMap(mapName);
}
}  // namespace

void DialogueDisplayer::Awake() {
    if (nextButton) nextButton->SetActive(false);
}

void DialogueDisplayer::Start() { mainCamera = engine::Camera::main(); }

void DialogueDisplayer::NewDialogue(std::shared_ptr<DialogueEventData> data) {
    if (!data) return;
    if (!data->dialogue || data->dialogue->LineCount() == 0) {
        // Nothing to say: it ends at once and leaves a shown dialogue alone.
        engine::Log::Warning("Dialogue without lines: " + (data->dialogue ? data->dialogue->name : std::string("(none)")));
        if (data->callback) data->callback();
        return;
    }
    // The one being replaced still ends for its caller, after the new one is set up.
    std::function<void()> replaced = active ? std::exchange(currentCallback, nullptr) : nullptr;

    // A popup still fading out from the last end is shown again.
    if (popup && (!popup->IsDisplaying() || popupHidden)) popup->Display();
    popupHidden = false;
    active = true;
    if (nextButton) nextButton->SetActive(true);

    // Raised within the give-back delay of an end: the selection waiting to
    // come back is the one this dialogue gives back.
    if (pendingSelection) {
        pendingSelection = false;
        lastSelected = pendingSelected;
        pendingSelected = {};
        selectionStored = true;
    }
    // A replacement keeps the selection stored by the first one.
    if (!selectionStored && !(storeRoutine && IsRoutineRunning(storeRoutine)))
        storeRoutine = StartRoutine(StoreSelectionLater(), "StoreLastSelected");

    if (giveBackRoutine) {
        StopRoutine(giveBackRoutine);
        giveBackRoutine = {};
    }
    PopupInputs::SetIngame(false, this);
    holdingIngame = true;
    if (auto* im = InputManager::Instance()) {
        im->ToggleInputs(false);
        im->ToggleAllInputs(false, true);
    }
    if (canvasGroup) canvasGroup->interactable = true;

    ReleaseGrunt();
    if (data->dialogue->gruntAudio) {
        gruntSounds = AudioManager::CreateInstance(data->dialogue->gruntAudio->eventReference);
        if (mainCamera) AudioManager::AttachInstanceToSceneObject(gruntSounds, mainCamera->gameObject());
    }

    currentDialogue = data->dialogue;
    currentIndex = 0;
    currentCallback = data->callback;
    DisplayCurrentDialogue();

    if (replaced) replaced();
}

void DialogueDisplayer::DisplayCurrentDialogue() {
    if (!currentDialogue) return;
    const DialogueData* line = currentDialogue->GetDialogue(currentIndex);
    if (!line) return;
    std::string text = engine::Localization::Get().GetString(line->text);
    if (typewriter) typewriter->ShowText(text);
    if (typewriterShadow) typewriterShadow->ShowText(text);
    if (iconImage) iconImage->sprite = currentDialogue->icon;
    if (gruntSounds.isValid()) gruntSounds.start();
}

void DialogueDisplayer::ClickNext() {
    if (!active) return;
    bool typing = (typewriter && typewriter->isShowingText()) || (typewriterShadow && typewriterShadow->isShowingText());
    if (typing) {
        if (typewriter) typewriter->SkipTypewriter();
        if (typewriterShadow) typewriterShadow->SkipTypewriter();
        return;
    }
    if (!currentDialogue || currentIndex >= currentDialogue->MaxIndex()) {
        StopDisplaying();
        return;
    }
    ++currentIndex;
    DisplayCurrentDialogue();
}

void DialogueDisplayer::NextDialogue() {
    ++currentIndex;
    DisplayCurrentDialogue();
}

engine::Routine DialogueDisplayer::StoreSelectionLater() {
    co_await engine::WaitSeconds{kStoreSelectionDelay};
    storeRoutine = {};
    StoreLastSelected();
}

void DialogueDisplayer::StoreLastSelected() {
    engine::EventSystem* es = engine::EventSystem::current();
    lastSelected = es ? es->currentSelectedGameObject() : nullptr;
    selectionStored = true;
    if (es) es->SetSelectedGameObject(nullptr);
}

void DialogueDisplayer::Update() {
    if (!active) return;
    // Whatever switched a map on behind the dialogue (a closing popup) is undone.
    auto* im = InputManager::Instance();
    if (im) {
        if (auto* ingame = MapOf("Ingame"); ingame && ingame->enabled()) im->ToggleInputs(false);
        if (auto* ui = MapOf("UI"); ui && ui->enabled()) im->ToggleAllInputs(false, true);
    }
    if (selectionStored) {
        if (auto* es = engine::EventSystem::current(); es && es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr);
    }
}

void DialogueDisplayer::StopDisplaying() {
    if (popup) popup->Hide();
    popupHidden = true;
    if (canvasGroup) canvasGroup->interactable = false;
    if (nextButton) nextButton->SetActive(false);
    ReleaseGrunt();

    // Ended before the selection was taken: it is never taken.
    if (storeRoutine) {
        StopRoutine(storeRoutine);
        storeRoutine = {};
    }
    bool restore = selectionStored;
    engine::Handle<engine::GameObject> back = lastSelected;
    lastSelected = {};
    selectionStored = false;
    active = false;
    currentDialogue = nullptr;
    std::function<void()> callback = std::exchange(currentCallback, nullptr);

    if (giveBackRoutine) StopRoutine(giveBackRoutine);
    giveBackRoutine = StartRoutine(GiveBackInputLater(), "GiveBackInput");
    // The selection comes back with the input, not at once: the press that
    // ended the dialogue must not also use what was selected behind it.
    if (restore) {
        pendingSelection = true;
        pendingSelected = back;
    }

    if (OnFinishDialogue) OnFinishDialogue();
    // Last: the callback may raise the next dialogue.
    if (callback) callback();
}

engine::Routine DialogueDisplayer::GiveBackInputLater() {
    co_await engine::WaitSeconds{kGiveBackInputDelay};
    giveBackRoutine = {};
    if (holdingIngame) {
        holdingIngame = false;
        PopupInputs::SetIngame(true, this);
    }
    if (auto* im = InputManager::Instance()) im->ToggleAllInputs(true, false);
    if (pendingSelection) {
        pendingSelection = false;
        if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(pendingSelected.Get());
        pendingSelected = {};
    }
}

void DialogueDisplayer::ReleaseGrunt() {
    if (!gruntSounds.isValid()) return;
    gruntSounds.release();
    gruntSounds = {};
}

void DialogueDisplayer::OnDestroy() {
    ReleaseGrunt();
    if (holdingIngame) {
        holdingIngame = false;
        PopupInputs::SetIngame(true, this);
    }
}

}  // namespace game
