#pragma once
// The skill tree screen (closed): a node per skill laid out in two bands, the
// connectors to their prerequisites and the detail panel with the buy
// button. The Camp scene, the tests and the benchmarks build it alike.
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class AchievementDatabase;
class SkillPanel;
class SkillSO;
class SkillsDatabase;
class SkillUnlockPanel;
class UpgradeAnimationGameEvent;

class SkillTreeTemplate {
public:
    static constexpr const char* Node = "SkillPanel";
    static constexpr const char* Connector = "SkillConnector";

    struct Tree {
        engine::GameObject* root = nullptr;
        SkillUnlockPanel* details = nullptr;
        std::vector<SkillPanel*> nodes;
    };

    static void Register();
    static void BuildNode(engine::GameObject& root);
    static void BuildConnector(engine::GameObject& root);
    static Tree Build(engine::Transform* canvas, const std::vector<SkillSO*>& skills, SkillsDatabase* skillsDatabase,
                      AchievementDatabase* achievements, UpgradeAnimationGameEvent* reveal);
};

}  // namespace game
