/*
 * Turns pointer, selection and submit events into tweens on two model roots and into use of the
 * sign. Awake records the rest positions that the tweens start from and return to, so it has to
 * run before the first event. A pointer enter sets entered, and a release calls Interact only
 * while that is set; submit goes to Interact without it. Interact then either raises the locked
 * dialogue or calls OnInteract.
 */
#include "game/Camp/InteractableSign.h"

#include <memory>

#include "game/Dialogue/DialogueSO.h"
#include "game/Events/DialogueEventData.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Input/HapticManager.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/GameManager.h"
#include "game/Variables/BoolVariable.h"

namespace game {

void InteractableSign::Awake() {
    // The first root is tweened in world space and the second in local space, so each rest
    // position is read in the space its tween uses.
    if (modelRoot1) startPos1 = modelRoot1->position();
    if (modelRoot2) startPos2 = modelRoot2->localPosition;
    if (staticPanel) staticPos = staticPanel->position();
}

void InteractableSign::Update() {
    // Written each frame so the panel holds its world position even when a parent moves it.
    if (staticPanel) staticPanel->SetPosition(staticPos);
}

bool InteractableSign::IsLocked() const {
    // This lock needs the item missing from the inventory and additionalLockedBool assigned but
    // false, so either owning the item or setting the flag lifts it.
    bool itemLock = lockedItem && playerInventory && playerInventory->InventoryDictionary.find(lockedItem->itemId) == playerInventory->InventoryDictionary.end() &&
                    additionalLockedBool && !additionalLockedBool->value;
    bool flagLock = singleLockedBool && !singleLockedBool->value;
    return itemLock || flagLock;
}

void InteractableSign::Interact() {
    if (IsLocked()) {
        // A locked sign returns before PointerExit, so it stays raised and entered, and another
        // press repeats the dialogue.
        if (triggerDialogue) triggerDialogue->Raise(std::make_shared<DialogueEventData>(lockedDialogue, nullptr));
        return;
    }
    if (OnInteract) OnInteract();
    if (auto* gm = GameManager::Instance(); gm && gm->hapticManager) gm->hapticManager->PlaySelection();
    // Lowers the sign and clears entered, so a further release does nothing until the pointer
    // enters again.
    PointerExit();
}

void InteractableSign::Toggle(bool value) {
    if (canvasGroup) canvasGroup->interactable = value;
    active = value;
}

void InteractableSign::PointerExit() {
    if (modelRoot1) {
        // The running move is stopped first, or two tweens would write the same position.
        moveTween1.Kill();
        moveTween1 = engine::Tweens::Move(modelRoot1.Get(), startPos1, hoverTime);
    }
    entered = false;
}

void InteractableSign::OnPointerEnter(engine::PointerEventData&) {
    if (!active) return;
    if (modelRoot1) {
        moveTween1.Kill();
        moveTween1 = engine::Tweens::Move(modelRoot1.Get(), startPos1 + hoverOffset, hoverTime);
    }
    entered = true;
}

void InteractableSign::OnPointerDown(engine::PointerEventData&) {
    if (!active || !modelRoot1) return;
    scaleTween.Kill();
    scaleTween = engine::Tweens::Scale(modelRoot1.Get(), clickScale, clickTime);
}

void InteractableSign::OnPointerUp(engine::PointerEventData&) {
    if (!active) return;
    // The press swell is undone below whether or not the release counted as a use.
    if (entered) Interact();
    if (modelRoot1) {
        scaleTween.Kill();
        scaleTween = engine::Tweens::Scale(modelRoot1.Get(), 1.0f, clickTime);
    }
}

void InteractableSign::OnSelect(engine::BaseEventData&) {
    if (!modelRoot2) return;
    moveTween2.Kill();
    moveTween2 = engine::Tweens::LocalMove(modelRoot2.Get(), startPos2 + hoverOffset, hoverTime);
}

void InteractableSign::OnDeselect(engine::BaseEventData&) {
    if (!modelRoot2) return;
    moveTween2.Kill();
    moveTween2 = engine::Tweens::LocalMove(modelRoot2.Get(), startPos2, hoverTime);
}

// Enter or the south button uses the selected sign, as a click would.
void InteractableSign::OnSubmit(engine::BaseEventData&) {
    if (active) Interact();
}

}  // namespace game
