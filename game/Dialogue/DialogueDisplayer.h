#pragma once
// Shows the dialogue channel's dialogues line by line in a popup, typed out,
// while the game's input is locked. One in the scene; the scene routes the
// channel to NewDialogue and the next button and the accept input to
// ClickNext.
//
// A dialogue raised while one shows replaces it; the replaced one's callback
// still runs (once), so nobody waits for an end that never comes. The
// "Ingame" map is held off through the popup holder set, so letting go never
// switches it on under another popup.
#include <functional>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Typewriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Events/DialogueEventData.h"

namespace game {

class DialogueSO;
class Popup;

class DialogueDisplayer : public engine::Behaviour {
public:
    // Configured.
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<Popup> popup;
    engine::Handle<engine::Typewriter> typewriter, typewriterShadow;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::GameObject> nextButton;
    std::function<void()> OnFinishDialogue;

    static constexpr float kStoreSelectionDelay = 0.21f;
    static constexpr float kGiveBackInputDelay = 0.3f;

    // Run-time state, readable for tests.
    int currentIndex = 0;
    DialogueSO* currentDialogue = nullptr;
    std::function<void()> currentCallback;
    engine::Handle<engine::GameObject> lastSelected;
    bool active = false;
    engine::Handle<engine::Camera> mainCamera;
    engine::EventInstance gruntSounds;

    void NewDialogue(std::shared_ptr<DialogueEventData> data);
    void ClickNext();
    void NextDialogue();
    void DisplayCurrentDialogue();
    void StoreLastSelected();
    void StopDisplaying();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine StoreSelectionLater();
    engine::Routine GiveBackInputLater();
    void ReleaseGrunt();
    engine::RoutineHandle storeRoutine, giveBackRoutine;
    bool selectionStored = false;
    bool pendingSelection = false;
    engine::Handle<engine::GameObject> pendingSelected;
    bool holdingIngame = false;
    bool popupHidden = false;
};

}  // namespace game
