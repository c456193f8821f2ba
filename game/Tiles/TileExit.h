#pragma once
// The floor's exit: closed until the lever is found (or open by the floor's
// settings); using it ends the floor, at most once a second.
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Tiles/ITileInteractable.h"

namespace game {

class AudioEventSO;
class GameEvent;

class TileExit : public engine::Behaviour, public ITileInteractable {
public:
    engine::Handle<engine::GameObject> openedState, closedState;
    std::function<void(bool, engine::Color)> outline;
    ItemScriptableObject::ItemRarities tileRarity = ItemScriptableObject::ItemRarities::Rare;
    GameEvent* OnExitFound = nullptr;
    AudioEventSO* exitSound = nullptr;
    bool opened = false;
    bool used = false;
    engine::Tween delayTween;

    void Setup();
    void ToggleState(bool newOpened);
    void FoundLever() { ToggleState(true); }
    void OnInteract(Cell* cell, PlayerInteract* playerInteract) override;
    void OnHover() override;
    void OnStopHover() override;
    engine::GameObject* GetGameObject() override { return gameObject(); }
};

}  // namespace game
