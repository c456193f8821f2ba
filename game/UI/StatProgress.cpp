#include "game/UI/StatProgress.h"

#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "game/Unlockables/StatSO.h"

namespace game {

// The text is only rebuilt when the level changes: the camp runs this every frame.
void StatProgress::Update() {
    if (!stat || !progressText) return;
    int index = stat->StatIndex(), max = stat->MaxValue();
    if (index == shownIndex && max == shownMax) return;
    shownIndex = index;
    shownMax = max;
    progressText->text = engine::Localization::Format(progressFormat, {std::to_string(index), std::to_string(max)});
    progressText->color = stat->IsMaxed() ? finishedColor : inProgressColor;
}

}  // namespace game
