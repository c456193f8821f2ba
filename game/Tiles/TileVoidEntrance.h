#pragma once
// The void entrance: opened once with the void key (kept in the save record),
// entered it ends the run with the ending; after the ending it refuses.
#include <functional>

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/Tiles/TileInteractable.h"

namespace game {

class AudioEventSO;
class GameData;
class GameEvent;
class Inventory;
class ItemScriptableObject;

class TileVoidEntrance : public TileInteractable {
public:
    // Ends the run with the ending scene; the scene flow installs it.
    static inline std::function<void()> triggerEnding;

    engine::Handle<engine::GameObject> closedState, openedState;
    float openDelay = 1;
    Inventory* playerInventory = nullptr;
    ItemScriptableObject* voidKeyItem = nullptr;
    GameEvent* onVoidEntranceOpened = nullptr;
    GameData* gameData = nullptr;
    GameEvent* onVoidEntranceTryReenter = nullptr;
    AudioEventSO* openSfx = nullptr;
    bool isOpened = false;
    engine::Tween delayTween;

    void Setup();
    void OnInteract(Cell* cell, PlayerInteract* playerInteract) override;
    void TryEnter();
    void Enter();

private:
    bool StoryFlag(bool watchedEnding) const;
};

}  // namespace game
