/*
 * Runs layout groups over small trees of children and compares the resulting positions and sizes
 * with hand-computed numbers. Each test configures a group, adds children, then calls Step so that
 * the layout pass runs before positions are read. LayoutPosition counts from the parent's top-left
 * corner with y growing downwards.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/Layout.h"

using namespace engine;
using ui_test::UITest;

namespace {
class LayoutTest : public UITest {
protected:
    // Creates the children in order, so an index in the result is also the place in the layout.
    // They start at the same spot because the group is expected to move them.
    std::vector<RectTransform*> Children(GameObject* parent, int n, Vector2 size = {50, 30}) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i) out.push_back(RectTransform::Of(Element("Child" + std::to_string(i), {0, 0}, size, parent->transform())));
        return out;
    }
};
}  // namespace

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    GameObject* list = Element("List", {0, 0}, {200, 400});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the first child lands at x 10 and y 5, and 200 - 10 -
    // 10 leaves a width of 180.
    v->padding = {10, 10, 5, 5};
    v->spacing = 4;
    v->childForceExpandHeight = false;
    v->childControlHeight = false;
    auto kids = Children(list, 3);
    // An inactive child takes neither height nor spacing, so the third follows the first directly
    // at 5 + 30 + 4 = 39.
    kids[1]->gameObject()->SetActive(false);
    Step(1);
    EXPECT_EQ(kids[0]->LayoutPosition(), (Vector2{10, 5}));
    EXPECT_EQ(kids[2]->LayoutPosition(), (Vector2{10, 39}));
    EXPECT_EQ(kids[0]->rect().width, 180.0f);  // width controlled and expanded
    EXPECT_EQ(kids[2]->rect().height, 30.0f);
    EXPECT_FLOAT_EQ(v->preferredHeight(), 5 + 30 + 4 + 30 + 5);
}

TEST_F(LayoutTest, HorizontalGroupShareSurplusAndAlign) {
    GameObject* row = Element("Row", {0, 0}, {300, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childControlHeight = false;
    h->childForceExpandHeight = false;
    h->childAlignment = TextAnchor::MiddleCenter;
    auto kids = Children(row, 2);
    Step(1);
    // Two flexible children share 300 - 10.
    EXPECT_EQ(kids[0]->rect().width, 145.0f);
    EXPECT_EQ(kids[1]->LayoutPosition(), (Vector2{155, 35}));

    h->childForceExpandWidth = false;
    h->childControlWidth = false;
    // The first pass left the children 145 wide; with width control off the group uses their own
    // width, so it is reset here.
    for (auto* k : kids) k->sizeDelta.x = 50;
    Step(1);
    // Fixed 50-wide children: the 110-wide block centres in 300.
    EXPECT_EQ(kids[0]->LayoutPosition().x, 95.0f);
    EXPECT_EQ(kids[1]->LayoutPosition().x, 155.0f);
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    int child;
    Vector2 expected;
};

TEST_F(LayoutTest, GridPlacesCellsByCornerAndAxis) {
    GameObject* grid = Element("Grid", {0, 0}, {400, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    // The pitch, cell plus spacing, is 110 x 70. Child 4 in three columns is column 1, row 1,
    // hence (5 + 110, 7 + 70).
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->padding = {5, 0, 7, 0};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    // Seven children in three columns need three rows, so filling downwards puts child 3 at the
    // top of the second column.
    auto kids = Children(grid, 7);
    const GridCase cases[] = {
        {"upper-left, 2nd row", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, 4, {5 + 110, 7 + 70}},
        {"upper-left, last", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, 6, {5, 7 + 140}},
        {"upper-right mirrors columns", GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal, 0, {5 + 220, 7}},
        {"lower-left mirrors rows", GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::Axis::Horizontal, 0, {5, 7 + 140}},
        {"vertical axis fills columns", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical, 4, {5 + 110, 7 + 70}},
        {"vertical axis, child 3", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical, 3, {5 + 110, 7}},
    };
    for (const auto& c : cases) {
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        // The grid is reused, so each case needs its own pass before its positions are read.
        Step(1);
        EXPECT_EQ(kids[static_cast<size_t>(c.child)]->LayoutPosition(), c.expected) << c.name;
        EXPECT_EQ(kids[static_cast<size_t>(c.child)]->rect().width, 100.0f) << c.name;
    }
}

TEST_F(LayoutTest, FlexibleGridCountsColumnsFromWidthAndCentres) {
    GameObject* grid = Element("Grid", {0, 0}, {350, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->childAlignment = TextAnchor::UpperCenter;
    auto kids = Children(grid, 4);
    Step(1);
    // Three columns fit in 350; the 300-wide block starts at 25.
    EXPECT_EQ(kids[0]->LayoutPosition(), (Vector2{25, 0}));
    // Child 3 wraps to a second row, and two rows of 100 make the minimum height of 200.
    EXPECT_EQ(kids[3]->LayoutPosition(), (Vector2{25, 100}));
    EXPECT_FLOAT_EQ(g->minHeight(), 200.0f);
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSize) {
    GameObject* list = Element("List", {0, 0}, {200, 10});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    // Height control lets the 40 from each LayoutElement replace the child's own 30; the fitter
    // then grows the list from 10 to 3 x 40 = 120.
    v->childControlHeight = true;
    v->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto kids = Children(list, 3);
    for (auto* k : kids) {
        auto* le = k->gameObject()->AddComponent<LayoutElement>();
        le->preferredHeightValue = 40;
    }
    Step(1);
    EXPECT_EQ(RectTransform::Of(list)->rect().height, 120.0f);
    EXPECT_EQ(kids[2]->LayoutPosition().y, 80.0f);
}
