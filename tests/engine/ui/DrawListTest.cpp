/*
 * Checks that the frame's UI draw list matches the current state of the widgets, and that turned
 * widgets are drawn and hit where they appear. A slow reference walk asks each graphic for its own
 * rectangle, colour and clip; a long run of seeded random changes compares the built list with it
 * after each step. Two smaller tests use fixed layouts with known screen positions, one of them
 * rendering to a surface and reading pixels back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FrameCommands.h"
#include "engine/render/Surface.h"
#include "engine/render/UIRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// The draw list as each widget's own functions describe it, asked one
// element at a time: what the frame's walk must reproduce exactly.
void ReferenceWalk(Transform* t, std::vector<UIDrawItem>& out) {
    GameObject* go = t->gameObject();
    // An inactive object ends the walk for its whole subtree, and so does a disabled canvas below.
    if (!go->activeInHierarchy()) return;
    for (auto* c : go->GetComponents<Canvas>())
        if (!c->enabled()) return;
    for (auto* g : go->GetComponents<Graphic>()) {
        // Skips only this graphic; the children are still visited further down.
        if (!g->IsVisible()) continue;
        auto* rt = g->rectTransform();
        if (!rt) continue;
        UIDrawItem item;
        item.graphic = g;
        item.screenRect = rt->ScreenRect();
        item.color = g->EffectiveColor();
        // ClipRect fills item.clipRect and is not called for a graphic that is not maskable, so
        // the rectangle means something only when clipped is true.
        item.clipped = g->maskable && g->ClipRect(item.clipRect);
        item.scale = rt->ScreenScale().y;
        if (item.scale == 0) continue;
        out.push_back(item);
    }
    // Children come after their parent's graphics, and later siblings after earlier ones, so they
    // are drawn on top.
    for (Transform* child : t->children()) ReferenceWalk(child, out);
}

std::vector<UIDrawItem> ReferenceDrawList() {
    std::vector<Canvas*> roots;
    // Only root canvases start a walk. A canvas below another is reached through its parent, and
    // starting there as well would list its graphics twice.
    for (Canvas* c : Canvas::EnabledCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which EnabledCanvases lists
    // them.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UIDrawItem> out;
    for (Canvas* c : roots) ReferenceWalk(c->transform(), out);
    return out;
}

std::string Describe(const UIDrawItem& i) {
    const Rect& r = i.screenRect;
    return i.graphic->gameObject()->name + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
           std::to_string(r.width) + "x" + std::to_string(r.height) + " alpha " + std::to_string(i.color.a);
}

// Compares with exact equality, not a tolerance. An ASSERT leaves only this helper, so a caller
// that loops has to check HasFatalFailure itself. Rotation and flipX are not part of the
// reference; TurnedWidgetTest looks at those.
void ExpectSameAsReference(const std::string& where) {
    std::vector<UIDrawItem> got = BuildUIDrawList();
    std::vector<UIDrawItem> want = ReferenceDrawList();
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t i = 0; i < got.size(); ++i) {
        const UIDrawItem& a = got[i];
        const UIDrawItem& b = want[i];
        ASSERT_EQ(a.graphic, b.graphic) << where << ", item " << i;
        ASSERT_EQ(a.screenRect, b.screenRect) << where << ": " << Describe(a) << " should be " << Describe(b);
        ASSERT_TRUE(a.color == b.color) << where << ": " << Describe(a) << " should be " << Describe(b);
        ASSERT_EQ(a.clipped, b.clipped) << where << ": " << Describe(a);
        if (a.clipped) {
            ASSERT_EQ(a.clipRect, b.clipRect) << where << ": " << Describe(a);
        }
        ASSERT_EQ(a.scale, b.scale) << where << ": " << Describe(a);
    }
}

class DrawListTest : public testing_support::TestWorld {};

// A widget moved, resized, re-anchored, rescaled, reparented, hidden or put
// under another mask, group or canvas draws where its own rectangle says,
// frame after frame: nothing of an earlier frame's layout is kept.
TEST_F(DrawListTest, EveryFrameDrawsWhereTheWidgetsAreNow) {
    std::vector<GameObject*> nodes;
    std::vector<Canvas*> canvases;
    std::vector<Mask*> masks;
    std::vector<RectMask2D*> rectMasks;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;

    auto* main = GameObject::Create("Main")->AddComponent<Canvas>();
    main->scaleFactor = 1.5f;
    canvases.push_back(main);
    // A world-space canvas, and a root canvas placed under a clipping, fading object.
    auto* world = GameObject::Create("World")->AddComponent<Canvas>();
    world->renderMode = Canvas::RenderMode::WorldSpace;
    world->sortingOrder = -1;
    world->transform()->localPosition = {300, 0, 200};
    RectTransform::Of(world->gameObject())->sizeDelta = {400, 300};
    canvases.push_back(world);
    // Has no canvas of its own or above it, and stays out of nodes, so the random steps change it
    // only through its mask, its group and its position.
    GameObject* holder = GameObject::Create("Holder");
    RectTransform::Ensure(holder)->sizeDelta = {500, 400};
    masks.push_back(holder->AddComponent<Mask>());
    groups.push_back(holder->AddComponent<CanvasGroup>());
    groups.back()->alpha = 0.7f;
    auto* held = GameObject::Create("Held", holder->transform())->AddComponent<Canvas>();
    held->sortingOrder = 2;
    canvases.push_back(held);
    // The canvases are the first possible parents; each new object joins the list and can become a
    // parent in turn.
    for (Canvas* c : canvases) nodes.push_back(c->gameObject());

    uint32_t seed = 2024;
    auto next = [&](uint32_t n) {
        // The unsigned product wraps at 32 bits, giving the same sequence in each run. The shift
        // drops the low bits, which repeat quickly in a generator of this kind.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto unit = [&] { return static_cast<float>(next(1001)) / 1000.0f; };
    // Needs a list that is not empty, since an empty one would mean a remainder by zero.
    auto pick = [&](auto& list) { return list[next(static_cast<uint32_t>(list.size()))]; };

    for (int i = 0; i < 40; ++i) {
        GameObject* parent = pick(nodes);
        GameObject* go = GameObject::Create("n" + std::to_string(i), parent->transform());
        if (i % 9 != 8) {  // now and then an object with no rectangle in between
            auto* rt = RectTransform::Ensure(go);
            rt->sizeDelta = {20 + 200 * unit(), 20 + 200 * unit()};
            rt->SetAnchoredPosition({400 * unit() - 200, 400 * unit() - 200});
            if (i % 2) graphics.push_back(go->AddComponent<Image>());
            else if (i % 3 == 0) graphics.push_back(go->AddComponent<Text>());
            // Index 0 passes this test and the two below, and also gets a Text above, so each list
            // holds an entry before the rounds pick from it.
            if (i % 7 == 0) masks.push_back(go->AddComponent<Mask>());
            if (i % 11 == 0) rectMasks.push_back(go->AddComponent<RectMask2D>());
            if (i % 5 == 0) groups.push_back(go->AddComponent<CanvasGroup>());
            if (i == 17) canvases.push_back(go->AddComponent<Canvas>());  // nested
        }
        nodes.push_back(go);
    }
    Step();
    ExpectSameAsReference("built");

    for (int round = 0; round < 300; ++round) {
        GameObject* go = pick(nodes);
        // Null for the objects made without a rectangle, hence the checks in the first cases.
        auto* rt = RectTransform::Of(go);
        switch (next(14)) {
            case 0:
                if (rt) rt->SetAnchoredPosition({400 * unit() - 200, 400 * unit() - 200});
                break;
            case 1:
                if (rt) rt->sizeDelta = {300 * unit(), 300 * unit()};
                break;
            case 2:
                if (rt) {
                    // The minimum stays at or below 0.5 and the maximum at or above it, so the
                    // anchors never cross.
                    rt->anchorMin = {unit() * 0.5f, unit() * 0.5f};
                    rt->anchorMax = {0.5f + unit() * 0.5f, 0.5f + unit() * 0.5f};
                    rt->pivot = {unit(), unit()};
                }
                break;
            case 3: {
                // One time in eight the x scale is 0; otherwise both scales lie between 0.25 and
                // 2.25.
                float s = next(8) == 0 ? 0.0f : 0.25f + 2 * unit();
                go->transform()->localScale = {s, 0.25f + 2 * unit(), 1};
                break;
            }
            case 4: go->SetActive(!go->activeSelf()); break;
            case 5: go->transform()->SetParent(pick(nodes)->transform(), next(2) == 0); break;  // cycles are refused
            case 6: {
                Behaviour* m = next(2) ? static_cast<Behaviour*>(pick(masks)) : pick(rectMasks);
                m->SetEnabled(!m->enabled());
                if (next(3) == 0) pick(masks)->showMaskGraphic = !pick(masks)->showMaskGraphic;
                break;
            }
            case 7: {
                CanvasGroup* g = pick(groups);
                g->alpha = next(6) == 0 ? 0.0f : unit();
                if (next(4) == 0) g->ignoreParentGroups = !g->ignoreParentGroups;
                if (next(5) == 0) g->SetEnabled(!g->enabled());
                break;
            }
            case 8: {
                Canvas* c = pick(canvases);
                if (next(3) == 0) c->SetEnabled(!c->enabled());
                else c->scaleFactor = 0.5f + 2 * unit();
                break;
            }
            case 9: {
                Graphic* g = pick(graphics);
                g->color.a = next(5) == 0 ? 0.0f : unit();
                if (next(4) == 0) g->SetEnabled(!g->enabled());
                if (next(4) == 0) g->maskable = !g->maskable;
                break;
            }
            case 10: Screen::SetSize(800 + static_cast<int>(next(1200)), 600 + static_cast<int>(next(800))); break;
            case 11: world->transform()->localPosition = {600 * unit(), 0, 600 * unit()}; break;
            case 12: holder->transform()->localPosition = {200 * unit() - 100, 200 * unit() - 100, 0}; break;
            default: Step(); break;
        }
        // Compared right after the change, mostly with no frame stepped in between, so the list
        // has to be built from live state.
        ExpectSameAsReference("round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// The readable case: a button that moves, leaves and comes back.
TEST_F(DrawListTest, MovedHiddenAndReparentedWidgetFollows) {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvasGo->transform());
    RectTransform::Ensure(panel)->sizeDelta = {400, 400};
    GameObject* other = GameObject::Create("Other", canvasGo->transform());
    RectTransform::Ensure(other)->SetAnchoredPosition({-500, 0});
    GameObject* button = GameObject::Create("Button", panel->transform());
    button->AddComponent<Image>();
    RectTransform::Of(button)->sizeDelta = {100, 50};

    // Returns the rectangle of the only item. Any other count gives a rectangle of -1 values,
    // which matches none of the expected ones.
    auto rectOf = [] {
        auto items = BuildUIDrawList();
        return items.size() == 1 ? items[0].screenRect : Rect{-1, -1, -1, -1};
    };
    // The screen centre is (960, 540), and half of 100 by 50 is taken off it.
    EXPECT_EQ(rectOf(), (Rect{910, 515, 100, 50}));
    RectTransform::Of(panel)->SetAnchoredPosition({100, 0});
    EXPECT_EQ(rectOf(), (Rect{1010, 515, 100, 50})) << "follows its moved parent";
    panel->SetActive(false);
    EXPECT_TRUE(BuildUIDrawList().empty()) << "hidden with its parent";
    panel->SetActive(true);
    // false keeps the local position, so the button jumps to its new parent: 960 - 500 - 50 = 410.
    // Keeping its place on the screen would have left it at 1010.
    button->transform()->SetParent(other->transform(), false);
    EXPECT_EQ(rectOf(), (Rect{410, 515, 100, 50})) << "drawn in its new parent";
}

// A quarter-turned panel turns its children about the panel's pivot: the bar
// stands upright on the screen, clicks find it there, its fill runs from the
// bottom (the bar's left end, turned), and a label reads up the screen.
class TurnedWidgetTest : public ui_test::UITest {};

TEST_F(TurnedWidgetTest, QuarterTurnedBarDrawsAndHitsUpright) {
    GameObject* panel = Element("Panel", {0, 0}, {400, 400});
    panel->transform()->SetLocalEulerAngles({0, 0, 90});
    GameObject* bar = Element("Bar", {100, 0}, {200, 40}, panel->transform());
    auto* image = bar->AddComponent<Image>();
    image->color = {1, 0, 0, 1};
    auto* rt = RectTransform::Of(bar);

    // Bar centre (100, 0) in the panel, turned a quarter: 100 above the screen's centre.
    Rect bounds = rt->ScreenRect();
    // The turn swaps the sides: 40 wide and 200 high around (960, 640), so the lower left corner
    // is (940, 540).
    EXPECT_NEAR(bounds.x, 940, 1e-3);
    EXPECT_NEAR(bounds.y, 540, 1e-3);
    EXPECT_NEAR(bounds.width, 40, 1e-3);
    EXPECT_NEAR(bounds.height, 200, 1e-3);
    Vector2 back = rt->ScreenToLocal(rt->LocalToScreen({30, -10}));
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, -10, 1e-3);

    std::vector<UIDrawItem> items = BuildUIDrawList();
    ASSERT_EQ(items.size(), 1u);
    // A quarter turn in radians.
    EXPECT_NEAR(items[0].rotation, 1.5707963f, 1e-5);
    EXPECT_NEAR(items[0].screenRect.center().x, 960, 1e-3);
    EXPECT_NEAR(items[0].screenRect.center().y, 640, 1e-3);

    // The turned bar covers x 940 to 980 and y 540 to 740. The first clear point lies inside the
    // bar as it would be unturned. Half a fill covers y 540 to 640, so 600 is red and 700 is not.
    struct Case {
        const char* what;
        float fill;
        Vector2 red, clear;  // screen points, y up
    } cases[] = {
        {"whole bar, upright", 1, {960, 720}, {1040, 640}},
        {"half fill from its turned left end", 0.5f, {960, 600}, {960, 700}},
    };
    for (const Case& c : cases) {
        image->type = Image::Type::Filled;
        image->fillMethod = Image::FillMethod::Horizontal;
        image->fillAmount = c.fill;
        FrameCommands frame;
        frame.Begin(1920, 1080);
        UIRenderer::Record(frame, BuildUIDrawList());
        Surface surface(1920, 1080);
        // Black first, so a red value of 0 means that nothing was drawn there.
        surface.Clear({0, 0, 0, 255});
        frame.Play(surface, {});
        // Surface rows count from the top while the points have y up, hence the flip.
        auto pixel = [&](Vector2 p) { return surface.GetPixel(static_cast<int>(p.x), 1080 - 1 - static_cast<int>(p.y)); };
        EXPECT_EQ(pixel(c.red).r, 255) << c.what;
        EXPECT_EQ(pixel(c.clear).r, 0) << c.what;
    }

    // A clicked point on the upright bar finds it; the unturned spot does not.
    image->raycastTarget = true;
    EXPECT_EQ(events->RaycastTop({960, 720}), bar);
    EXPECT_NE(events->RaycastTop({1040, 640}), bar);

    // A label on the panel reads along the turned panel, top to bottom.
    image->color = {0, 0, 0, 0};
    GameObject* labelGo = Element("Label", {0, -100}, {300, 60}, panel->transform());
    auto* label = labelGo->AddComponent<Text>();
    label->text = "MMMMMMMM";
    label->fontSize = 40;
    label->alignment = Text::Align::Center;
    FrameCommands frame;
    frame.Begin(1920, 1080);
    UIRenderer::Record(frame, BuildUIDrawList());
    Surface surface(1920, 1080);
    frame.Play(surface, {});
    // Counts the pixels in a box whose red is above half. The upper bounds are exclusive.
    auto lit = [&](int x0, int x1, int y0, int y1) {  // screen, y up
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += surface.GetPixel(x, 1080 - 1 - y).r > 128;
        return n;
    };
    // Its centre, (0, -100) in the panel, lands 100 right of the screen's centre.
    EXPECT_GT(lit(1040, 1080, 560, 680), 100) << "the line runs up the screen";
    // An unturned label would span x 910 to 1210 and y 510 to 570; this box is its right end,
    // beyond the upright one.
    EXPECT_EQ(lit(1100, 1210, 520, 560), 0) << "not across it";
    // With the label hidden and the bar opaque again, the list is back to the single item asserted
    // below.
    labelGo->SetActive(false);
    image->color = {1, 0, 0, 1};

    rt->SetLocalScale({-1, 1, 1});
    items = BuildUIDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].flipX) << "a negative scale mirrors the image";
}

}  // namespace
