#pragma once
// The reveal of a bought stat level or item. Setup fills and opens it, the
// popup's opened response plays it, the accept button closes it; closing
// runs the purchase's completion callback once and announces the purchase.
#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/Events/UpgradeAnimationData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class LootManager;
class Popup;
class UnlockableSO;

class UpgradeAnimation : public engine::Behaviour {
public:
    enum class States { Closed, Shown, Revealing, Finished };

    engine::Handle<Popup> popup;
    engine::Handle<engine::Text> upgradeName;
    engine::Handle<engine::Text> upgradeTierBefore, upgradeTierAfter;
    engine::Handle<engine::Text> upgradeValues;
    engine::Handle<engine::Button> acceptButton;
    engine::Handle<engine::GameObject> skipButton;
    // Time from the start of the reveal to the accept button.
    float revealLength = 3.25f;

    // Raised by Close, in this order.
    static inline engine::Event<> OnUpgradePurchased;
    static inline engine::Event<UnlockableSO*> OnUpgradePurchasedParam;

    // Refused, with a warning, while another reveal is open: the open one's
    // callback would otherwise be lost or the new one's never run.
    void Setup(UpgradeAnimationData data);
    void PlayAnimation();
    void SkipAnimation();
    void AnimationFinish();
    void Close();

    States State() const { return state; }
    UnlockableSO* CurrentUnlockable() const { return currentUnlockable; }

    void OnDestroy() override;

private:
    void Fill();
    std::function<void()> finishCallback;
    engine::Handle<engine::GameObject> lastSelected;
    UnlockableSO* currentUnlockable = nullptr;
    engine::Tween upgradeAnimation;
    bool wasSkipped = false;
    States state = States::Closed;
};

}  // namespace game
