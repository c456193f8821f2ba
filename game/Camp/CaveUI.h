/*
 * Declares the card as both a view and an input target. Its data fields describe one cave, while
 * the carousel it reports to decides which card is current and which popup opens. The pointer and
 * submit handlers lead into Use, and the three unlock methods must run in the order they are
 * declared.
 */
#pragma once
// One cave card of the portal's carousel: locked or unlocked look, press
// scaling, and the unlock sequence the reveal calls back.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/Camp/AvailableItem.h"
#include "game/Managers/LevelManager.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class BoolVariable;
class CaveSelection;
class IAchievementTrigger;
class ItemScriptableObject;
class Tab;
class UpgradeAnimationGameEvent;

class CaveUI : public engine::Behaviour,
               public engine::IPointerClickHandler,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::ISubmitHandler,
               public engine::ISelectHandler {
public:
    // Filled in by the carousel's Awake for the cards in its list.
    engine::Handle<CaveSelection> caveSelection;
    engine::Handle<engine::Image> caveImage;
    std::shared_ptr<engine::Material> lockedMaterial;
    engine::Handle<engine::Image> lockImage;
    // Shown while this card is selected.
    engine::Handle<Tab> caveTab;
    engine::Handle<engine::Text> caveText, playText;
    UpgradeAnimationGameEvent* triggerUpgradeAnimation = nullptr;
    engine::Handle<engine::Button> button;
    LevelManager::CaveVariants caveVariant = LevelManager::CaveVariants::Default;
    engine::LocalizedString caveName;
    engine::Color caveColor = engine::Color::white();
    std::vector<AvailableItem> availableItems;
    // The lock state itself, held outside the card; a card with none counts as locked.
    BoolVariable* caveUnlocked = nullptr;
    ItemScriptableObject* caveKey = nullptr;
    IAchievementTrigger* caveAchievementTrigger = nullptr;
    engine::LocalizedString playString;
    // The press grows the card to this scale, and the release brings it back to 1.
    float clickScale = 1.25f;
    float clickInLength = 0.1f, clickOutLength = 0.1f;

    bool IsUnlocked() const;
    bool Playing() const { return playing; }

    void Setup();
    void SelectCave(bool forceSelect);
    void UnlockAnimation();
    void UnlockAnimationUnlock();
    void UnlockAnimationFinish();
    void ScaleIn();
    void ScaleOut();

    // Passing false lets a click on the current card open its popup; OnSelect passes true, which
    // only changes the card.
    void OnPointerClick(engine::PointerEventData&) override { Use(false); }
    void OnSubmit(engine::BaseEventData&) override { Use(false); }
    void OnSelect(engine::BaseEventData&) override;
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Use(bool forceSelect);
    bool PressAllowed() const;
    // True from the start of the unlock sequence to its finish; uses and presses are ignored
    // meanwhile.
    bool playing = false;
    // clickTween is the running press scale, and clickDelay is the short pause between two uses.
    engine::Tween clickTween, clickDelay;
    engine::Subscription localeChanged;
};

}  // namespace game
