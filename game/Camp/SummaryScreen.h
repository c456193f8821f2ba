#pragma once
// The popup that sums up the last run back in the camp: the floor reached,
// the coins collected and the items found, rarest first.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"

namespace engine {
class Button;
class Text;
class Transform;
struct Template;
}  // namespace engine

namespace game {

class IntVariable;
class ItemGameEvent;
class ItemScriptableObject;
class Popup;

class SummaryScreen : public engine::Behaviour {
public:
    engine::Handle<Popup> popup;
    engine::Handle<engine::Text> floorText;
    engine::LocalizedString floorFormat;
    IntVariable* floorCount = nullptr;
    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::Transform> itemsOrigin;
    const engine::Template* itemFrame = nullptr;
    engine::Handle<engine::Button> acceptButton;
    ItemGameEvent* showItemInfo = nullptr;

    void DisplaySummary();
    void ClickItem(ItemScriptableObject* item);

private:
    std::vector<engine::Subscription> frameClicks;
};

}  // namespace game
