#pragma once
// A plain item icon with the held count, and a popup about it on demand.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Inventory;
class ItemGameEvent;
class ItemScriptableObject;

class ItemDisplayer : public engine::Behaviour {
public:
    ItemScriptableObject* item = nullptr;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Text> text;
    Inventory* playerInventory = nullptr;
    ItemGameEvent* triggerPopupEvent = nullptr;

    void SetIcon();
    void SetCount();
    void ToggleAutosize(bool value);
    void Trigger();
};

}  // namespace game
