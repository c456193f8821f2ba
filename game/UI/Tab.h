/*
 * Keeps a tab's settings beside the one operation that applies them, SetContent. The tab does not
 * track whether it is selected; its caller decides that and passes the state in.
 */
#pragma once
// One tab button of a TabManager: what it shows and how it looks selected.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "game/UI/TabContent.h"

namespace game {

class AudioEventSO;

class Tab : public engine::Behaviour {
public:
    // Values are separate bits and can be added: 5 changes both the sprite and the alpha.
    enum TabSelectType { None = 0, Image = 1, Color = 2, Alpha = 4 };

    std::vector<TabContent> tabContent;
    // Either the control to focus or, with findFirstSelectedInChildren, the root under which to
    // look for it.
    engine::Handle<engine::GameObject> firstSelected;
    bool findFirstSelectedInChildren = false;
    // Has an effect only together with findFirstSelectedInChildren.
    bool cacheFirstSelected = true;
    engine::Handle<engine::Image> tabImage;
    engine::Handle<engine::Text> tabText;
    float unselectedTextAlpha = 0.5f;
    const AudioEventSO* selectTabSound = nullptr;
    std::function<void()> OnSelectTab;
    // An int because a combination such as 3 matches no single enumerator.
    int selectType = None;
    std::string unselectedImage, selectedImage;
    engine::Color unselectedColor{0, 0, 0, 1};
    engine::Color selectedColor{1, 1, 1, 1};
    float unselectedAlpha = 0;
    float selectedAlpha = 1;

    bool HasText() const { return static_cast<bool>(tabText); }
    bool IsSelectImage() const { return (selectType & Image) != 0; }
    bool IsSelectColor() const { return (selectType & Color) != 0; }
    bool IsSelectAlpha() const { return (selectType & Alpha) != 0; }

    void SetContent(bool value, bool playSound);
    void Awake() override;

private:
    engine::Routine SelectNextFrame();
};

}  // namespace game
