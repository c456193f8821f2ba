#pragma once
// The achievement list: one row per achievement, the completed count with its
// bar, rows sorted ready-to-claim first, then locked, then claimed, and the
// claim buttons chained up and down in that order.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
struct Template;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AchievementDatabase;
class AchievementPanel;

class AchievementUI : public engine::Behaviour {
public:
    AchievementDatabase* database = nullptr;
    const engine::Template* panelTemplate = nullptr;
    engine::Handle<engine::Transform> contentRoot;
    std::vector<engine::Handle<AchievementPanel>> panels;
    engine::Handle<engine::Text> progressText;
    engine::Handle<engine::Image> progressBar;

    // Builds every row afresh (the old rows go at once).
    void Setup();
    void Refresh();
    void SortPanels();
};

}  // namespace game
