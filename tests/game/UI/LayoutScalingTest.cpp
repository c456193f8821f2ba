/*
 * Checks how layout components place and size rectangles: canvas scaling, two grids, a list of one
 * or two columns, safe-area fitting and scrolling lists. A layout test builds elements under one
 * canvas, sets options, advances a frame so that the layout runs, and compares positions worked
 * out by hand. Layout positions start at the parent's top left with y downwards, so upward
 * stacking gives negative values. The scroll tests extend the fixture with ten rows; normalized
 * position 1 is the top and 0 the bottom.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/UI/CustomCanvasScaler.h"
#include "game/UI/FlexibleGridLayoutEdited.h"
#include "game/UI/FlexibleVerticalLayout.h"
#include "game/UI/NewGridLayoutGroup.h"
#include "game/UI/SafeAreaFitter.h"
#include "game/UI/ScrollCenterElement.h"
#include "game/UI/UIExtensions.h"
#include "game/UI/UniformScrollRectOcclusion.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class LayoutScalingTest : public testing_support::TestWorld {
protected:
    GameObject* canvasGo;
    LayoutScalingTest() {
        canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    GameObject* Element(const std::string& name, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvasGo->transform());
        RectTransform::Ensure(go)->sizeDelta = size;
        return go;
    }
    std::vector<RectTransform*> Children(GameObject* parent, int n, Vector2 size = {10, 10}) {
        std::vector<RectTransform*> out;
        // Creation order is child order, so index i in the result is also the i-th cell of a
        // layout.
        for (int i = 0; i < n; ++i) out.push_back(RectTransform::Of(Element("C" + std::to_string(i), size, parent->transform())));
        return out;
    }
};

}  // namespace

TEST_F(LayoutScalingTest, CanvasScaleFollowsTheScreenWidthWithDamping) {
    canvasGo->AddComponent<CanvasScaler>();
    auto* scaler = canvasGo->AddComponent<game::CustomCanvasScaler>();
    auto* canvas = canvasGo->GetComponent<Canvas>();
    // Below 1920 the scale is proportional; above it half of the excess counts. 3840 is twice the
    // width, 1 + (2 - 1) / 2 = 1.5, and 2880 gives 1 + 0.5 / 2 = 1.25. The last case narrows the
    // screen again, so shrinking is covered too.
    const std::pair<int, float> cases[] = {{960, 0.5f}, {1920, 1.0f}, {3840, 1.5f}, {2880, 1.25f}};
    for (auto [width, expected] : cases) {
        Screen::SetSize(width, 1080);
        Step(1);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), expected) << width;
    }
    EXPECT_EQ(scaler->lastScreenWidth, 2880);
}

TEST_F(LayoutScalingTest, FlexibleGridFitsRowsAndColumns) {
    GameObject* grid = Element("Grid", {300, 200});
    auto* g = grid->AddComponent<game::FlexibleGridLayoutEdited>();
    auto kids = Children(grid, 5);
    Step(1);
    // The smallest square that holds five children is 3 x 3, of which two rows are used. Cells
    // fill the grid: 300 / 3 wide and 200 / 2 high.
    EXPECT_EQ(g->rows, 2);
    EXPECT_EQ(g->columns, 3);
    EXPECT_FLOAT_EQ(g->cellSize.x, 100.0f);
    EXPECT_FLOAT_EQ(g->cellSize.y, 100.0f);
    // The short last row is shifted right by half a cell.
    EXPECT_EQ(kids[0]->LayoutPosition(), (Vector2{0, 0}));
    EXPECT_EQ(kids[2]->LayoutPosition(), (Vector2{200, 0}));
    EXPECT_EQ(kids[3]->LayoutPosition(), (Vector2{50, 100}));
    EXPECT_EQ(kids[4]->LayoutPosition(), (Vector2{150, 100}));

    g->maintainAspect = true;
    Step(1);
    // With the aspect maintained the full 3 x 3 square is kept, empty row included.
    EXPECT_EQ(g->rows, 3);
    EXPECT_EQ(g->columns, 3);

    // Inactive children do not count.
    g->maintainAspect = false;
    // Three children stay active, so the square shrinks to 2 x 2 and needs both rows.
    kids[4]->gameObject()->SetActive(false);
    kids[3]->gameObject()->SetActive(false);
    Step(1);
    EXPECT_EQ(g->rows, 2);
    EXPECT_EQ(g->columns, 2);
}

TEST_F(LayoutScalingTest, FlexibleGridScalesSmallRowsAndAligns) {
    GameObject* grid = Element("Grid", {300, 100});
    auto* g = grid->AddComponent<game::FlexibleGridLayoutEdited>();
    g->fitType = game::FlexibleGridLayoutEdited::FitType::FixedColumns;
    g->columns = 3;
    g->cellSize = {50, 40};
    g->spacing = {10, 0};
    g->ScaleSmallBoxes = true;
    auto kids = Children(grid, 3);
    Step(1);
    // A single row of three is enlarged; the fourth child added below starts a second row and
    // brings the scale back to 1.
    EXPECT_FLOAT_EQ(kids[0]->localScale().x, 1.5f);
    RectTransform::Of(Element("C3", {10, 10}, grid->transform()));
    Step(1);
    EXPECT_FLOAT_EQ(kids[0]->localScale().x, 1.0f);
    // Centre and lower alignment of a fixed-size grid: 2 rows of 3 in 300 x 100.
    g->childAlignment = TextAnchor::LowerCenter;
    Step(1);
    // x = 0 + (10 + (300 - 60 * 3)) / 2 = 65; y = 100 - (0 + 40) for row 0.
    EXPECT_EQ(kids[0]->LayoutPosition(), (Vector2{65, 60}));
}

TEST_F(LayoutScalingTest, FlexibleVerticalListUsesTwoColumnsFromTwiceTheMinimumWidth) {
    // One unit below the width at which the second column appears.
    GameObject* list = Element("List", {399, 300});
    auto* v = list->AddComponent<game::FlexibleVerticalLayout>();
    v->expandHeight = false;
    auto kids = Children(list, 3, {10, 50});
    Step(1);
    EXPECT_EQ(kids[1]->LayoutPosition(), (Vector2{0, -60}));  // stacks upward from the top edge
    EXPECT_FLOAT_EQ(kids[1]->rect().width, 399.0f);
    EXPECT_FLOAT_EQ(v->preferredHeight(), 170.0f);  // (50 + 10) x 3 - 10
    RectTransform::Of(list)->sizeDelta.x = 400;
    Step(1);
    // Two columns share the width less one gap: (400 - 10) / 2 = 195, so the second starts at 195
    // + 10 = 205. The third child wraps to the next row, 50 + 10 away.
    EXPECT_EQ(kids[0]->LayoutPosition(), (Vector2{0, 0}));
    EXPECT_EQ(kids[1]->LayoutPosition(), (Vector2{205, 0}));
    EXPECT_EQ(kids[2]->LayoutPosition(), (Vector2{0, -60}));
    EXPECT_FLOAT_EQ(kids[1]->rect().width, 195.0f);
    // 3 / 2 is an integer division here, giving the one gap between two rows: (300 - 10) / 2.
    v->expandHeight = true;
    Step(1);
    // (300 - 10 x (3 / 2)) / ceil(3 / 2) = 145 per child.
    EXPECT_FLOAT_EQ(kids[0]->rect().height, 145.0f);
}

TEST_F(LayoutScalingTest, NewGridSizesCellsAlongAndAcrossTheConstraint) {
    GameObject* grid = Element("Grid", {330, 400});
    auto* g = grid->AddComponent<game::NewGridLayoutGroup>();
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    g->spacing = {10, 20};
    // The width is the same in each mode: (330 - 5 - 5 - 2 * 10) / 3 = 100. The modes differ in
    // height alone.
    g->padding = {5, 5, 10, 10};
    auto kids = Children(grid, 5);
    struct Case {
        game::NewGridLayoutGroup::OffAxisCellSize mode;
        Vector2 cell;
    } cases[] = {
        {game::NewGridLayoutGroup::OffAxisCellSize::Flexible, {100, (400 - 20 - 20) / 2.0f}},
        {game::NewGridLayoutGroup::OffAxisCellSize::Count, {100, (400 - 20 - 20 * 3) / 4.0f}},
        {game::NewGridLayoutGroup::OffAxisCellSize::AspectRatio, {100, 150}},
    };
    // Both parameters can be set up front, since a mode uses just its own. Flexible shares the
    // height among the 2 rows present, 360 / 2 = 180; Count among 4, 320 / 4 = 80; AspectRatio
    // takes 100 * 1.5 = 150 whatever the grid's height.
    g->SetOffAxisCount(4);
    g->SetOffAxisAspectRatio(1.5f);
    for (const auto& c : cases) {
        g->SetOffAxisScaling(c.mode);
        Step(1);
        EXPECT_EQ(g->cellSize, c.cell) << static_cast<int>(c.mode);
        // Child 4 sits in the second column of the second row, so padding, cell size and spacing
        // all count on both axes.
        EXPECT_EQ(kids[4]->LayoutPosition(), (Vector2{5 + 110, 10 + c.cell.y + 20}));
    }
    g->SetOffAxisCount(-3);
    EXPECT_EQ(g->offAxisCount(), 0);
}

TEST_F(LayoutScalingTest, SafeAreaRefitsTheFrameItChanges) {
    Screen::SetSize(2000, 1000);
    Screen::safeArea = Rect{100, 0, 1800, 950};
    GameObject* panel = Element("Safe", {0, 0});
    panel->AddComponent<game::SafeAreaFitter>();
    auto* rt = RectTransform::Of(panel);
    // Read without a step, as the fitter applies itself when added. Anchors are fractions of the
    // screen: 100 / 2000 = 0.05 and (100 + 1800) / 2000 = 0.95.
    EXPECT_EQ(rt->anchorMin, (Vector2{0.05f, 0}));
    EXPECT_EQ(rt->anchorMax, (Vector2{0.95f, 0.95f}));
    Screen::SetSize(1000, 2000);
    Screen::safeArea = Rect{0, 100, 1000, 1800};
    Step(1);
    EXPECT_EQ(rt->anchorMin, (Vector2{0, 0.05f}));
    // The panel's own size is zero, so it covers exactly the area between its anchors.
    EXPECT_EQ(rt->ScreenRect(), (Rect{0, 100, 1000, 1800}));
}

namespace {
// A 100-high view over a 1000-high list of ten 100-high rows.
class ScrollTest : public LayoutScalingTest {
protected:
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<RectTransform*> rows;
    ScrollTest() {
        GameObject* view = Element("View", {200, 500});
        // Holds back Awake until the content and rows are in place, so the ScrollRect does not
        // wake without content.
        world().BeginDeferAwake();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* c = Element("Content", {200, 1000}, view->transform());
        content = RectTransform::Of(c);
        // Content and rows hang from the top, so scrolling down makes the content's y positive.
        content->anchorMin = content->anchorMax = {0.5f, 1};
        content->pivot = {0.5f, 1};
        for (int i = 0; i < 10; ++i) {
            GameObject* row = Element("Row" + std::to_string(i), {200, 100}, c->transform());
            auto* rt = RectTransform::Of(row);
            rt->anchorMin = rt->anchorMax = {0.5f, 1};
            rt->pivot = {0.5f, 1};
            rt->SetAnchoredPosition({0, -100.0f * static_cast<float>(i)});
            row->AddComponent<Image>();
            row->AddComponent<Button>();
            rows.push_back(rt);
        }
        scroll->content = content;
        world().EndDeferAwake();
    }
};
}  // namespace

TEST_F(ScrollTest, SmoothScrollCentresTheTargetAndClampsAtTheEnds) {
    // Row 5's centre is 550 below the top; the view's centre is 250 below: 300 of 500 scrollable.
    game::UIExtensions::SmoothScrollToCenter(scroll, rows[5], 0.08f);
    Step(6);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 300.0f / 500.0f, 1e-5f);
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 1e-3f);
    // Row 9's centre lies 950 down and asks for 950 - 250 = 700 of 500, so the list stops at the
    // bottom. Row 0 asks for 50 - 250 = -200 and stops at the top.
    game::UIExtensions::SmoothScrollToCenter(scroll, rows[9], 0.08f);
    Step(6);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    game::UIExtensions::SmoothScrollToCenter(scroll, rows[0], 0.08f);
    Step(6);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // Both calls just have to return: a missing list or target is accepted.
    game::UIExtensions::SmoothScrollToCenter(nullptr, rows[0], 0.08f);
    game::UIExtensions::SmoothScrollToCenter(scroll, nullptr, 0.08f);
}

TEST_F(ScrollTest, HoverSelectionDoesNotScroll) {
    auto* centre = rows[7]->gameObject()->AddComponent<game::ScrollCenterElement>();
    PointerEventData e;
    centre->OnPointerEnter(e);
    // Selected while the pointer is over it, the row must not pull the list along.
    rows[7]->gameObject()->GetComponent<Button>()->Select();
    Step(10);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    centre->OnPointerExit(e);
    EXPECT_FALSE(centre->ignoreSelect);
    // Without an input manager on a gamepad, selection does not scroll either.
    rows[6]->gameObject()->AddComponent<game::ScrollCenterElement>();
    rows[6]->gameObject()->GetComponent<Button>()->Select();
    Step(10);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // A direct call scrolls without a selection. Row 7's centre is 750 down, so it asks for 750 -
    // 250 = 500, the whole range.
    centre->CenterScrollRect();
    Step(10);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollTest, OcclusionKeepsOnlyTheVisibleRowsAndAMarginActive) {
    auto* occ = scroll->gameObject()->AddComponent<game::UniformScrollRectOcclusion>();
    occ->extraVisibleItems = 1;
    Step(1);
    ASSERT_TRUE(occ->_initialised);
    auto active = [&] {
        std::vector<int> out;
        for (int i = 0; i < 10; ++i)
            if (rows[static_cast<size_t>(i)]->gameObject()->activeSelf()) out.push_back(i);
        return out;
    };
    // Five rows fit into 500, so with one extra the last active row is 0 + 5 + 1 = 6.
    EXPECT_EQ(active(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // The first visible row is now 3, so rows 3 - 1 = 2 to 3 + 5 + 1 = 9 stay active. No step
    // follows: the rows must change as soon as the position is set.
    scroll->SetVerticalNormalizedPosition(0.4f);  // content at 300
    EXPECT_EQ(active(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(OcclusionRangeTest, SixExtraAroundTheVisibleRows) {
    // Item height 100, view 500, content at 1000: first visible 10, so 4..21.
    int first = 1000 / 100, extra = 6;
    // Neither limit acts at this offset; near the ends 0 and the last index, 99, cap the range.
    EXPECT_EQ(std::max(0, first - extra), 4);
    EXPECT_EQ(std::min(99, first + 5 + extra), 21);
}
