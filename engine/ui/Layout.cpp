/*
 * Turns the sizes that elements report into rectangles for their children. UISystem hands each
 * enabled root canvas to LayoutRebuilder, which collects the active controllers below it and runs
 * four passes over that one list. The input passes leave totals in each group, which a parent
 * group reads back through LayoutUtility and the placement passes use to share out the space. The
 * horizontal input pass also rebuilds a group's child list, and the three later passes reuse it,
 * so it has to come first. Widths are settled before heights are asked for, because a height can
 * depend on the width.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace LayoutUtility {
namespace {
// Found through the object's remembered lookups: layouts ask every frame, and
// a cast over every component was most of an interface frame.
std::vector<ILayoutElement*> Elements(RectTransform* rect) {
    std::vector<ILayoutElement*> out = rect->gameObject()->GetComponents<ILayoutElement>();
    // Elements that are not Behaviours have no enabled state and stay in; a disabled or inactive
    // one has no say in the size.
    std::erase_if(out, [](ILayoutElement* e) {
        auto* b = dynamic_cast<Behaviour*>(e);
        return b && !b->isActiveAndEnabled();
    });
    return out;
}

// Picks one value out of what several components on the same object report; kind 0 is minimum, 1
// preferred, 2 flexible. Negative answers are skipped, the highest priority wins and equal
// priorities take the larger value. A LayoutElement at priority 1 with a preferred width of 50
// therefore beats a group at priority 0 reporting 200, but if it leaves the width at -1 the
// group's 200 stands.
float Query(RectTransform* rect, const std::vector<ILayoutElement*>& elements, int axis, int kind, float fallback) {
    float best = fallback;
    int bestPriority = std::numeric_limits<int>::min();
    for (ILayoutElement* e : elements) {
        float v = -1;
        if (kind == 0) v = axis == 0 ? e->minWidth() : e->minHeight();
        if (kind == 1) v = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        if (kind == 2) v = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    // bestPriority still at its start value means that no element gave a preferred size. Text is
    // not an ILayoutElement, so its estimate is used here, and a LayoutElement with a preferred
    // size on the same object overrides it.
    if (bestPriority == std::numeric_limits<int>::min() && kind == 1) {
        if (auto* t = rect->gameObject()->GetComponent<Text>()) {
            Vector2 s = t->PreferredSize();
            return axis == 0 ? s.x : s.y;
        }
    }
    return best;
}
}  // namespace
float GetMinSize(RectTransform* rect, int axis) { return rect ? Query(rect, Elements(rect), axis, 0, 0) : 0; }
float GetPreferredSize(RectTransform* rect, int axis) {
    if (!rect) return 0;
    const auto elements = Elements(rect);
    // Preferred is raised to at least the minimum, so the groups can interpolate from one to the
    // other.
    return std::max(Query(rect, elements, axis, 0, 0), Query(rect, elements, axis, 1, 0));
}
float GetFlexibleSize(RectTransform* rect, int axis) { return rect ? Query(rect, Elements(rect), axis, 2, 0) : 0; }
void GetSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    min = preferred = flexible = 0;
    if (!rect) return;
    const auto elements = Elements(rect);
    min = Query(rect, elements, axis, 0, 0);
    preferred = std::max(min, Query(rect, elements, axis, 1, 0));
    flexible = Query(rect, elements, axis, 2, 0);
}
}  // namespace LayoutUtility

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::CollectChildren() {
    // Rebuilt from scratch, so children added, removed or reordered since the last rebuild are
    // picked up. Objects waiting to be destroyed are left out and take no space.
    children.clear();
    Transform* t = transform();
    if (!t) return;
    for (Transform* c : t->children()) {
        GameObject* go = c->gameObject();
        if (!go->activeInHierarchy() || go->IsDestroyPending()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        auto* le = go->GetComponent<LayoutElement>();
        // ignoreLayout counts only while its LayoutElement is enabled; disabling the component
        // puts the child back in the layout.
        if (le && le->enabled() && le->ignoreLayout) continue;
        children.push_back(rt);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

Vector2 LayoutGroup::RectSize() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    return {r.width, r.height};
}

// The anchors run row by row in a 3 by 3 grid, so the remainder gives the column and the quotient
// the row, each halved to 0, 0.5 or 1. MiddleRight is 5: 5 % 3 = 2 gives 1 across and 5 / 3 = 1
// gives 0.5 down. Reordering TextAnchor would break this.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Expects the content size without padding, since padding is added here. With a width of 300,
// padding of 10 on both sides and content of 180, the surplus is 100, and UpperCenter starts at 10
// + 50 = 60. If the content is too large the surplus is negative, and centred or far-aligned
// content starts before the padding edge.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float available = axis == 0 ? RectSize().x : RectSize().y;
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    SetChildAlongAxisWithScale(rect, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
    if (!rect) return;
    Vector2 ap = rect->anchoredPosition();
    if (axis == 0) {
        rect->anchorMin.x = rect->anchorMax.x = 0;
        rect->sizeDelta.x = size;
        ap.x = pos + size * rect->pivot.x * scaleFactor;
    } else {
        rect->anchorMin.y = rect->anchorMax.y = 1;
        rect->sizeDelta.y = size;
        ap.y = -pos - size * (1 - rect->pivot.y) * scaleFactor;
    }
    rect->SetAnchoredPosition(ap);
}

// Moves the child without resizing it, for groups that do not control the size on this axis.
void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor) {
    if (!rect) return;
    float size = axis == 0 ? rect->sizeDelta.x : rect->sizeDelta.y;
    Vector2 ap = rect->anchoredPosition();
    if (axis == 0) {
        rect->anchorMin.x = rect->anchorMax.x = 0;
        ap.x = pos + size * rect->pivot.x * scaleFactor;
    } else {
        rect->anchorMin.y = rect->anchorMax.y = 1;
        ap.y = -pos - size * (1 - rect->pivot.y) * scaleFactor;
    }
    rect->SetAnchoredPosition(ap);
}

// ---------------------------------------------------------------- horizontal / vertical

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& pref, float& flex) const {
    // Without size control the child's current size is both minimum and preferred, so a crowded
    // group cannot shrink it.
    if (!controlSize) {
        min = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
        pref = min;
        flex = 0;
    } else {
        LayoutUtility::GetSizes(child, axis, min, pref, flex);
    }
    // Gives each child a weight of at least 1 in the leftover space. For a child whose size is not
    // controlled, this widens its slot and not the child.
    if (forceExpand) flex = std::max(flex, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float tMin = combinedPadding, tPref = combinedPadding, tFlex = 0;
    // True when the axis runs across the stacking direction: width in a vertical group, height in
    // a horizontal one.
    bool alongOther = isVertical ^ (axis == 1);
    for (RectTransform* child : children) {
        float mn, pr, fl;
        GetChildSizes(child, axis, controlSize, forceExpand, mn, pr, fl);
        if (useScale) {
            float s = axis == 0 ? child->localScale().x : child->localScale().y;
            mn *= s;
            pr *= s;
            fl *= s;
        }
        if (alongOther) {
            // Across the stack the children share the same space, so the largest one sets the
            // total instead of the sum.
            tMin = std::max(mn + combinedPadding, tMin);
            tPref = std::max(pr + combinedPadding, tPref);
            tFlex = std::max(fl, tFlex);
        } else {
            tMin += mn + spacing;
            tPref += pr + spacing;
            tFlex += fl;
        }
    }
    // The loop added a gap after every child, one more than there are gaps. Three children of 50
    // with spacing 10 sum to 180, and 170 is right.
    if (!alongOther && !children.empty()) {
        tMin -= spacing;
        tPref -= spacing;
    }
    tPref = std::max(tMin, tPref);
    SetLayoutInputForAxis(tMin, tPref, tFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = axis == 0 ? RectSize().x : RectSize().y;
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOther = isVertical ^ (axis == 1);
    int n = static_cast<int>(children.size());
    // Reversal changes only the order in which children are visited; padding and alignment still
    // work from the same edge.
    auto childAt = [&](int i) { return children[static_cast<size_t>(reverseArrangement ? n - 1 - i : i)]; };
    auto scaleOf = [&](RectTransform* c) { return useScale ? (axis == 0 ? c->localScale().x : c->localScale().y) : 1.0f; };
    if (alongOther) {
        float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (int i = 0; i < n; ++i) {
            RectTransform* child = childAt(i);
            float mn, pr, fl;
            GetChildSizes(child, axis, controlSize, forceExpand, mn, pr, fl);
            float s = scaleOf(child);
            // A flexible child fills the inner space, while any other stops at its preferred size.
            // With 200 inside, a minimum of 50 and a preferred size of 120, the result is 200 or
            // 120.
            float required = Mathf::Clamp(inner, mn, fl > 0 ? size : pr);
            float start = GetStartOffset(axis, required * s);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, s);
            } else {
                float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
                // The child keeps its own size and is aligned inside its slot: 80 in a slot of 200
                // moves by 60 when centred.
                SetChildAlongAxisWithScale(child, axis, start + (required - own) * alignment, s);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexMultiplier = 0;
    // Compares with the total from the input pass, which already includes padding and spacing, so
    // that pass must have run for this axis.
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With nothing flexible, the children move as one block according to the alignment;
        // padding is taken off because GetStartOffset adds it again. Otherwise the surplus is
        // split by weight: 400 available, 300 preferred and a total weight of 2 give 50 per unit.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Below the preferred total, all children shrink by the same fraction of their range. Totals
    // of 100 and 300 in a size of 200 give 0.5, so a child with minimum 20 and preferred 60 gets
    // 40. Equal totals are skipped to avoid dividing by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (int i = 0; i < n; ++i) {
        RectTransform* child = childAt(i);
        float mn, pr, fl;
        GetChildSizes(child, axis, controlSize, forceExpand, mn, pr, fl);
        float s = scaleOf(child);
        float childSize = Mathf::Lerp(mn, pr, minMaxLerp) + fl * itemFlexMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, s);
        } else {
            float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
            SetChildAlongAxisWithScale(child, axis, pos + (childSize - own) * alignment, s);
        }
        // The totals were summed with the scale applied, so the step must be scaled as well for
        // the slots to add up to the same length.
        pos += childSize * s + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call refreshes the child list that CalcAlongAxis reads, so it has to come first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(children.size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to hold a partly filled column: 7 children in 3 rows need 3. The small
        // subtraction keeps float error from turning an exact division into one column more.
        minColumns = preferredColumns = constraintCount > 0 ? static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f)) : 1;
    } else {
        minColumns = 1;
        // With no constraint the preferred shape is close to a square: 10 children ask for 4
        // columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float ph = static_cast<float>(padding.horizontal());
    // Each column counts a cell and a gap, and the last gap is taken off: 3 columns of 100 with
    // spacing 10 make 320. The -1 means no opinion on flexible size, so Query skips it.
    SetLayoutInputForAxis(ph + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          ph + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(children.size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = constraintCount > 0 ? static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f)) : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        // The row count depends on the width the group has now, which is why horizontal placement
        // must be finished. A width of 320 with cells of 100 and spacing 10 holds (320 + 10) / 110
        // = 3 columns, so 7 children need 3 rows. The 0.001 keeps an exact fit from being rounded
        // down.
        float width = RectSize().x;
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    float minSpace = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int count = static_cast<int>(children.size());
    // The horizontal pass sets only anchors and sizes, so nested groups already find their final
    // width. Positions wait for the vertical pass, as the cell arrangement may need both
    // dimensions of the group.
    if (axis == 0) {
        for (RectTransform* c : children) {
            c->anchorMin = {0, 1};
            c->anchorMax = {0, 1};
            c->sizeDelta = cellSize;
        }
        return;
    }
    if (count == 0) return;
    Vector2 size = RectSize();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A step of zero or less cannot be divided by, so the count is treated as unlimited and
        // cut down to the number of children below.
        cellCountX = cellSize.x + spacing.x <= 0
                         ? std::numeric_limits<int>::max()
                         : std::max(1, static_cast<int>(std::floor((size.x - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? std::numeric_limits<int>::max()
                         : std::max(1, static_cast<int>(std::floor((size.y - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    }
    // Corners are numbered so that the remainder selects the right side and the quotient the
    // bottom.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // The columns and rows counted for alignment, limited by both the fit and the number of
        // children. Two children in a grid with room for five columns are centred as a block of
        // two.
        actualX = Mathf::Clamp(cellCountX, 1, count);
        actualY = Mathf::Clamp(cellCountY, 1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = Mathf::Clamp(cellCountY, 1, count);
        actualX = Mathf::Clamp(cellCountX, 1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    }
    Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int posX, posY;
        if (startAxis == Axis::Horizontal) {
            // The main axis fills first: with 3 cells per row, index 5 lands in column 2 of row 1.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Starting from the right or bottom mirrors the position inside the used block, so column
        // 0 of 3 becomes column 2.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        RectTransform* c = children[static_cast<size_t>(i)];
        SetChildAlongAxis(c, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(posX), cellSize.x);
        SetChildAlongAxis(c, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(posY), cellSize.y);
        OnCellPlaced(c, i, {posX, posY});
    }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::Fit(int axis) {
    // Sizes the object from what its own components report, such as a group on the same object,
    // whose totals the input pass has just stored.
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rt = rectTransform();
    if (mode == FitMode::Unconstrained || !rt) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

// ---------------------------------------------------------------- passes

namespace {
// Lists parents before their children. Within one object the self-sizing controllers come first,
// so a fitter sets the size before the group on that object divides it; the stable partition
// otherwise keeps component order. An inactive object hides its whole subtree, but a disabled
// controller is skipped alone and its children are still visited.
void Collect(Transform* t, std::vector<LayoutController*>& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    auto own = t->gameObject()->GetComponents<LayoutController>();
    std::stable_partition(own.begin(), own.end(), [](LayoutController* c) { return c->IsSelfController(); });
    for (auto* c : own)
        if (c->isActiveAndEnabled()) out.push_back(c);
    for (Transform* child : t->children()) Collect(child, out);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->transform()) return;
    std::vector<LayoutController*> list;
    Collect(root->transform(), list);
    if (list.empty()) return;
    Handle<GameObject> keep(root->gameObject());
    // Walking the list backwards reaches children before parents, so a nested group's totals are
    // fresh when its parent asks for them. Placement walks forwards, because a child group can
    // divide its space only after its parent has sized it.
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->CalculateLayoutInputHorizontal();
    for (auto* c : list) c->SetLayoutHorizontal();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->CalculateLayoutInputVertical();
    for (auto* c : list) c->SetLayoutVertical();
}

void UISystem::PostLateUpdate() {
    // A copy: a layout pass may enable or disable canvases.
    std::vector<Canvas*> canvases = Canvas::EnabledCanvases();
    // Checked again here because rebuilding an earlier canvas may have disabled this one. Canvases
    // that are not roots are skipped, as the walk from their root already covers them.
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            if (auto* rt = c->GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

}  // namespace engine
