/*
 * Keeps a pool of row widgets in step with the dropdown's open state, polled once a frame in
 * LateUpdate. The rows are built on the first opening and rebuilt when the number to show changes;
 * otherwise the same rows are refilled as the highlight moves. Clicks find their option through
 * the shared scroll offset.
 */
#include "game/UI/DropdownListView.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/UIFactory.h"

namespace game {

void DropdownListView::Build(int count) {
    auto* rt = gameObject()->GetComponent<engine::RectTransform>();
    engine::Vector2 size = rt ? rt->sizeDelta : engine::Vector2{400, 72};
    float height = rowHeight * static_cast<float>(count);
    // The list's centre lies half the dropdown's height plus half its own above the dropdown, so
    // their edges meet. With a height of 72 and eight rows of 56 that is 36 + 224 = 260.
    auto* go = UIFactory::Element("List", transform(), {0, size.y * 0.5f + height * 0.5f}, {size.x, height});
    root = go;
    rowImages.clear();
    rowTexts.clear();
    for (int i = 0; i < count; ++i) {
        float y = height * 0.5f - rowHeight * (static_cast<float>(i) + 0.5f);
        auto* img = UIFactory::Image("Row" + std::to_string(i), go->transform(), {0, y}, {size.x, rowHeight}, rowColor, "White");
        auto* text = UIFactory::Label("Text", img->transform(), {0, 0}, {size.x - 16, rowHeight}, "", 30);
        auto* button = img->gameObject()->AddComponent<engine::Button>();
        button->transition = engine::Selectable::Transition::None;
        button->navigation.mode = engine::Navigation::Mode::None;
        // The handler holds a handle, not a bare pointer, so a click after the view is gone does
        // nothing. It reads `first` at click time, because the same row stands for another option
        // after scrolling.
        engine::Handle<DropdownListView> self(this);
        ButtonResponse::On(button, [self, i] {
            if (!self || !self->dropdown) return;
            self->dropdown->SetValue(self->first + i);
            self->dropdown->Hide();
        });
        rowImages.push_back(img);
        rowTexts.push_back(text);
    }
}

void DropdownListView::LateUpdate() {
    bool open = dropdown && dropdown->IsExpanded();
    if (!open) {
        if (root && root->activeSelf()) root->SetActive(false);
        return;
    }
    int count = static_cast<int>(dropdown->options.size());
    // A maxRows of zero or less still gives one row, and a list shorter than maxRows gets only as
    // many rows as it has options.
    int shown = std::min(count, std::max(1, maxRows));
    if (!root || static_cast<int>(rowImages.size()) != shown) {
        if (root) engine::Destroy(root.Get());
        Build(shown);
    }
    if (!root->activeSelf()) root->SetActive(true);
    int highlight = dropdown->highlighted();
    // Centres the highlight, then clamps so that the window stays inside the options. With 20
    // options and 8 rows, highlight 10 starts at 6, while highlight 19 would start at 15 and is
    // held at 12.
    first = std::clamp(highlight - shown / 2, 0, std::max(0, count - shown));
    for (int i = 0; i < shown; ++i) {
        int option = first + i;
        if (rowTexts[static_cast<size_t>(i)]) rowTexts[static_cast<size_t>(i)]->text = dropdown->options[static_cast<size_t>(option)].text;
        if (rowImages[static_cast<size_t>(i)]) rowImages[static_cast<size_t>(i)]->color = option == highlight ? highlightColor : rowColor;
    }
}

}  // namespace game
