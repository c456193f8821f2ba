#pragma once
// The achievement list screen (closed) and its row: built under a canvas by
// the Camp scene, the tests and the benchmarks alike. Opening it refreshes
// and re-sorts the rows.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class AchievementDatabase;
class AchievementUI;

class AchievementListTemplate {
public:
    static constexpr const char* Row = "AchievementPanel";

    static void Register();
    static void BuildRow(engine::GameObject& root);
    static AchievementUI* Build(engine::Transform* canvas, AchievementDatabase* database);
};

}  // namespace game
