#pragma once
// One node of the skill tree: the skill's icon, dimmed unless unlocked or
// selected, with a connector to each prerequisite and a badge while the skill
// can be bought.
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
struct Template;
class Transform;
}  // namespace engine

namespace game {

class AlertIndicator;
class SkillConnector;
class SkillSO;
class SkillUnlockPanel;

class SkillPanel : public engine::Behaviour {
public:
    SkillSO* skill = nullptr;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Transform> connectorsParent;
    const engine::Template* connectorTemplate = nullptr;
    engine::Handle<SkillUnlockPanel> unlockPanel;
    // The shadow under a locked skill's icon.
    engine::Handle<engine::Image> lockedShadow;
    engine::Handle<engine::GameObject> unlockedBorder;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Image> frame;
    engine::Handle<AlertIndicator> alertIndicator;
    float unselectedAlpha = 0.5f;
    engine::Color unselectedFrameColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color unselectedIconColor{0.5f, 0.5f, 0.5f, 1};
    float selectedFadeInTime = 0.1f;
    float selectedFadeOutTime = 0.25f;
    std::vector<engine::Handle<SkillConnector>> connectors;

    bool Selected() const { return selected; }
    void SetSelected(bool value);

    void Refresh();
    void SetPanel();
    void OnClickPanel();
    // Builds one connector per prerequisite, in order.
    void CreateConnectors();

    void Start() override;

private:
    bool selected = false;
    engine::Tween groupTween, frameTween, iconTween;
};

}  // namespace game
