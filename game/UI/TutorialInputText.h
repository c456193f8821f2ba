#pragma once
// The tutorial's prompt panel: the action's name, its key or button glyph
// for the device in use (an icon on touch), and a description. Hidden for
// good once the tutorial room ends.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class TextToInputIcon;

class TutorialInputText : public engine::Behaviour {
public:
    engine::CanvasGroup* canvasGroup = nullptr;
    TextToInputIcon* promptObj = nullptr;
    engine::Text* nameText = nullptr;
    std::string inputString = "tutorial-input";  // a locale key with {0}
    engine::CanvasGroup* descCanvas = nullptr;
    engine::Text* descText = nullptr;
    engine::Image* mobileIconImage = nullptr;
    // Touch shows the icon in place of a glyph.
    static inline bool mobilePlatform = false;

    bool Disabled() const { return disable; }
    void NewCheck(const std::string& localizedActionName, const std::string& actionName, const std::string& description,
                  const std::string& icon, engine::Vector3 iconScale);
    void EndCheck();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool disable = false;
    engine::Subscription endSub;
};

}  // namespace game
