#pragma once
// The camp's achievement list and skill tree, each opened by a button on the
// camp's canvas, both under the purchase reveal so a skill's reveal shows on
// top of the tree.
namespace engine {
class Transform;
}

namespace game {

class StoryScreensTemplate {
public:
    static void AddToScene(engine::Transform* buttons);
};

}  // namespace game
