#pragma once
// The camp's achievement list and skill tree, each opened by a button on the
// camp's canvas, both under the purchase reveal so a skill's reveal shows on
// top of the tree; and the summary of the last run.
namespace engine {
class Transform;
}

namespace game {

class IntVariable;
class ItemGameEvent;
class SummaryScreen;

class StoryScreensTemplate {
public:
    static constexpr const char* SummaryFrame = "SummaryItemFrame";

    // Also the run summary, shown on every return from a run.
    static void AddToScene(engine::Transform* buttons);
    // The run summary (closed) under `canvas`.
    static SummaryScreen* BuildSummary(engine::Transform* canvas, IntVariable* floorCount, ItemGameEvent* showItemInfo);
};

}  // namespace game
