#pragma once
// One camp area's screen: a canvas whose panel slides up and fades in when
// its area opens and sinks and fades out when it closes. While open it holds
// the settings input off, as its own holder: the hold is released when a
// close completes, so an interrupted close keeps it and nothing strays.
#include <functional>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

namespace game {

class AudioEventSO;
class CampController;
class GameEvent;
class Popup;
class TabManager;

class CampUI : public engine::Behaviour {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<CampController> campController;
    engine::Handle<engine::Transform> popupTransform;
    engine::Handle<TabManager> tabManager;
    GameEvent* onOpenUI = nullptr;
    std::function<void()> onOpenUIEvent;
    std::function<void()> onCloseUI;
    const AudioEventSO* openSound = nullptr;
    const AudioEventSO* openSound2 = nullptr;
    engine::Handle<Popup> informationPopup;
    engine::Handle<engine::GameObject> lastSelected;
    float fadeInDelay = 0, fadeOutDelay = 0;
    float fadeInTime = 0.5f;
    float fadeOutTime = 0.25f;
    float inDistance = 500;
    float outDistance = 250;
    engine::Vector3 startPos;

    void Activate();
    void Deactivate();
    void TryReturnMain();
    void TryEnableTabManager();
    void SetCanvas(bool value);
    static void SetCanvas(bool value, engine::CanvasGroup* group);
    bool HoldsSettings() const { return holdingSettings; }
    bool IsOpen() const { return canvas && canvas->enabled(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StopTweens();
    void HoldSettings(bool hold);
    engine::Tween current1, current2, current3;
    bool holdingSettings = false;
};

}  // namespace game
