#pragma once
// A modal panel that fades and slides in and out (in real time), can dim what
// lies behind it, freeze game time, switch inputs off while open, and
// remembers and restores the interface selection.
//
// Freezing popups hold a freeze of the time-scale owner, and their input
// switches are holder sets: stacked popups close in any order and the time
// scale and inputs come back only when the last one that needs them off has
// finished closing.
#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

namespace game {

class AudioEventSO;
class TabManager;

class Popup : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> panelTransform;
    engine::Handle<engine::CanvasGroup> dimCanvas;
    engine::Handle<engine::GameObject> firstSelected;
    bool findFirstSelectedInChildren = false;
    engine::Handle<TabManager> tabManager;
    const AudioEventSO* openSound = nullptr;

    float fadeInTime = 0.25f;
    engine::Ease fadeInEase = engine::Ease::OutQuad;
    float fadeOutTime = 0.25f;
    engine::Ease fadeOutEase = engine::Ease::OutQuad;
    float moveInDistance = 300;
    float moveInTime = 0.5f;
    engine::Ease moveInEase = engine::Ease::OutQuad;
    float moveOutDistance = 100;
    float moveOutTime = 0.25f;
    engine::Ease moveOutEase = engine::Ease::OutQuad;
    float dimFadeInTime = 0.2f;
    engine::Ease dimFadeInEase = engine::Ease::OutQuad;
    float dimFadeOutTime = 0.2f;
    engine::Ease dimFadeOutEase = engine::Ease::OutQuad;

    bool disableSceneObjectWhenClosed = false;
    bool moveSide = false;
    bool freezeTimeScale = false;
    bool closeOnRetoggle = false;
    bool disableInputsWhenOpen = false;
    bool disableCloseInputWhenOpen = false;
    bool disableSettingsWhenOpen = false;
    bool disableInventoryWhenOpen = false;
    bool ignoreSelected = false;
    bool toggleCursor = false;

    // Configured responses.
    std::function<void()> OnOpenPopup, OnOpenedPopup, OnClosePopup, OnClosedPopup;
    // Raised by every popup's open and close.
    static engine::Event<>& OnPopupOpened();
    static engine::Event<>& OnPopupClosed();

    bool Disable = false;
    bool IgnoreDisableInputs = false;

    void Display();
    void Hide();
    bool IsDisplaying() const;
    bool IsDisplayingFull() const;
    bool HasDimCanvas() const { return static_cast<bool>(dimCanvas); }
    float OutTime() const { return fadeOutTime > moveOutTime ? fadeOutTime : moveOutTime; }

    // Run-time state, readable for tests and screens.
    engine::Handle<engine::GameObject> lastSelected;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Canvas> canvas;
    engine::Vector3 startingPos;
    bool init = false;
    engine::Tween dimTween, moveTween, fadeTween;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine DisableAfterFrame();
    void EndOfClose(bool ignoreSelectedAtHide);
    void SwitchInputs(bool on);
    void RecordStart();
    bool inputsHeld = false;
    bool frozen = false;
};

}  // namespace game
