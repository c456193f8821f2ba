/*
 * Holds the wiring and state of a sign that listens to the event system. Pointer hover moves
 * modelRoot1 and selection moves modelRoot2, each with its own tween, so both highlights can run
 * at once. What using the sign does is left to the OnInteract callback, while the lock fields
 * decide whether that callback is reached.
 */
#pragma once
// A sign at the campfire that leads to a station. It rises under the pointer
// and swells while pressed; released over it, it is used. A locked sign says
// its locked dialogue instead.
#include <functional>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace game {

class BoolVariable;
class DialogueGameEvent;
class DialogueSO;
class Inventory;
class ItemScriptableObject;

class InteractableSign : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler,
                         public engine::ISelectHandler,
                         public engine::IDeselectHandler,
                         public engine::ISubmitHandler {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Transform> modelRoot1, modelRoot2;
    // Called when an unlocked sign is used; it may be left empty.
    std::function<void()> OnInteract;
    engine::Handle<engine::Transform> staticPanel;
    // Added to the rest position of either root for its raised pose; zero leaves the sign where it
    // is.
    engine::Vector3 hoverOffset{0, 0, 0};
    float hoverTime = 0.2f;
    // Scale while pressed. Release tweens to 1 and not to a recorded value, so modelRoot1 should
    // rest at scale 1.
    float clickScale = 1.5f;
    float clickTime = 0.25f;
    ItemScriptableObject* lockedItem = nullptr;
    BoolVariable* additionalLockedBool = nullptr;
    // Locks the sign by itself while false; null means no such lock.
    BoolVariable* singleLockedBool = nullptr;
    Inventory* playerInventory = nullptr;
    DialogueGameEvent* triggerDialogue = nullptr;
    DialogueSO* lockedDialogue = nullptr;

    // Tells only that an item lock is set up, not that it holds; IsLocked answers that.
    bool HasLockedItem() const { return lockedItem && playerInventory; }
    bool IsLocked() const;
    bool Entered() const { return entered; }
    bool Active() const { return active; }

    void Interact();
    void Toggle(bool value);
    void PointerExit();

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override { PointerExit(); }
    void OnSelect(engine::BaseEventData&) override;
    void OnDeselect(engine::BaseEventData&) override;
    void OnSubmit(engine::BaseEventData&) override;

    void Awake() override;
    void Update() override;

private:
    // Filled in Awake: startPos1 and staticPos are world positions, startPos2 is local.
    engine::Vector3 startPos1, startPos2, staticPos;
    bool entered = false;
    // Gates pointer enter, down, up and submit; pointer exit and selection work regardless.
    bool active = true;
    // Kept so that a new tween can stop the one before it.
    engine::Tween moveTween1, moveTween2, scaleTween;
};

}  // namespace game
