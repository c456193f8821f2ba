/*
 * Drives widgets through the event system with clicks, moves and submits, and checks selection,
 * values, tints, notifications and the draw list. Pointer input goes to the topmost graphic hit,
 * while moves and submits go to the currently selected object, so tests call Select before using
 * them. Geometry is worked out on demand: no frame is stepped between changing a rect and reading
 * it. Recorder components and subscribed callbacks log into variables local to each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using ui_test::UITest;

namespace {

// Records every notification it receives, in order.
struct Recorder : Behaviour, IPointerEnterHandler, IPointerExitHandler, IPointerDownHandler, IPointerUpHandler,
                  IPointerClickHandler, ISelectHandler, IDeselectHandler, ISubmitHandler, IMoveHandler {
    // Owned by the test. Several recorders may share one vector, which keeps the order of
    // notifications across objects. It has to be set before the first event, as Note writes
    // through it.
    std::vector<std::string>* log = nullptr;
    void Note(const std::string& what) { log->push_back(gameObject()->name + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnSelect(BaseEventData&) override { Note("select"); }
    void OnDeselect(BaseEventData&) override { Note("deselect"); }
    void OnSubmit(BaseEventData&) override { Note("submit"); }
    void OnMove(AxisEventData& e) override { Note("move" + std::to_string(static_cast<int>(e.moveDir))); }
};

}  // namespace

TEST_F(UITest, RectsFollowAnchorsPivotScaleAndCanvasFactor) {
    canvas->scaleFactor = 2;  // 960 x 540 canvas units
    // Once the anchors are stretched, this size is added to the parent's: 960 - 100 = 860 and 540
    // - 40 = 500 units. In pixels the margins double to 100 and 40.
    GameObject* panel = Element("Panel", {0, 0}, {-100, -40});
    auto* prt = RectTransform::Of(panel);
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};  // stretched with 50 / 20 unit margins
    EXPECT_EQ(prt->rect().width, 860.0f);
    EXPECT_EQ(prt->rect().height, 500.0f);
    EXPECT_EQ(prt->ScreenRect(), (Rect{100, 40, 1720, 1000}));

    GameObject* corner = Element("Corner", {10, -10}, {100, 50}, panel->transform());
    auto* crt = RectTransform::Of(corner);
    crt->anchorMin = crt->anchorMax = {0, 1};
    crt->pivot = {0, 1};
    // The pivot keeps the top-left corner in place while the scale doubles the size, so that
    // corner is also local (0, 0). Screen y grows upwards and a rect starts at its lower edge:
    // 1040 - 20 - 200 = 820.
    crt->SetLocalScale({2, 2, 1});
    // Top-left of the panel is (100, 1040) on screen; 10 units in and down, then 100 x 50 units at scale 2 x 2.
    EXPECT_EQ(crt->ScreenRect(), (Rect{120, 820, 400, 200}));
    EXPECT_EQ(crt->LayoutPosition(), (Vector2{10, 10}));
    EXPECT_EQ(crt->ScreenToLocal({120, 1020}), (Vector2{0, 0}));
}

TEST_F(UITest, PointerNotificationsReachTheTopmostHitAndBlockingGroups) {
    std::vector<std::string> seen;
    GameObject* back = Element("Back", {0, 0}, {400, 400});
    back->AddComponent<Image>();
    back->AddComponent<Recorder>()->log = &seen;
    // Created after Back under the same parent, so it lies on top and takes the click; Back hears
    // nothing.
    GameObject* front = Element("Front", {0, 0}, {100, 100});
    front->AddComponent<Image>();
    front->AddComponent<Recorder>()->log = &seen;

    events->Click(At({0, 0}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Front:enter", "Front:down", "Front:up", "Front:click"}));
    seen.clear();
    events->PointerMove(At({150, 0}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Front:exit", "Back:enter"}));

    // A canvas group that stops blocking lets the pointer through to what lies behind.
    seen.clear();
    auto* group = front->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // The pointer is already over Back from the move before, so no second enter is logged.
    events->Click(At({0, 0}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Back:down", "Back:up", "Back:click"}));
    // A disabled canvas is not hit at all.
    seen.clear();
    canvas->SetEnabled(false);
    events->Click(At({0, 0}));
    EXPECT_EQ(events->RaycastTop(At({0, 0})), nullptr);
    // Either outcome is accepted: Back may or may not hear that the pointer left.
    EXPECT_TRUE(seen.empty() || seen == std::vector<std::string>{"Back:exit"});
}

TEST_F(UITest, MaskClipsPointerHitsOfItsChildren) {
    GameObject* view = Element("View", {0, 0}, {100, 100});
    view->AddComponent<RectMask2D>();
    // Covers y 0 to 300 while the view ends at 50, so (0, 40) is visible and (0, 200) lies in the
    // item but outside the mask.
    GameObject* item = Element("Item", {0, 150}, {100, 300}, view->transform());
    item->AddComponent<Image>();
    EXPECT_EQ(events->RaycastTop(At({0, 40})), item);
    EXPECT_EQ(events->RaycastTop(At({0, 200})), nullptr);
    auto draw = BuildUIDrawList();
    ASSERT_EQ(draw.size(), 1u);
    EXPECT_TRUE(draw[0].clipped);
    EXPECT_EQ(draw[0].clipRect, (Rect{910, 490, 100, 100}));
}

TEST_F(UITest, SelectionNavigationAndTints) {
    std::vector<std::string> seen;
    auto* a = Widget<Button>("A", {0, 100});
    auto* b = Widget<Button>("B", {0, 0});
    auto* c = Widget<Button>("C", {200, 0});
    for (auto* s : {static_cast<Selectable*>(a), static_cast<Selectable*>(b), static_cast<Selectable*>(c)})
        s->gameObject()->AddComponent<Recorder>()->log = &seen;
    // The second slot is the down neighbour. The empty ones lead nowhere, with no fallback to the
    // automatic search.
    a->navigation = Navigation::Explicit(nullptr, b, nullptr, nullptr);
    b->colors.selectedColor = {1, 0, 0, 1};

    a->Select();
    // The move is reported to the object selected when it starts, but selection changes first, so
    // the log shows A:deselect and B:select ahead of A:move3.
    events->Move(MoveDirection::Down);
    EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Selected);
    EXPECT_EQ(b->targetGraphic->tintColor, (Color{1, 0, 0, 1}));
    // Automatic navigation finds the button to the right.
    events->Move(MoveDirection::Right);
    EXPECT_EQ(events->currentSelectedGameObject(), c->gameObject());
    // Explicit with no target: stays.
    a->Select();
    events->Move(MoveDirection::Up);
    EXPECT_EQ(events->currentSelectedGameObject(), a->gameObject());
    // The selectable handles a move before the recorder beside it hears it.
    EXPECT_EQ(seen, (std::vector<std::string>{"A:select", "A:deselect", "B:select", "A:move3", "B:deselect", "C:select", "B:move2",
                                              "C:deselect", "A:select", "A:move1"}));

    int clicks = 0;
    auto sub = a->onClick.Subscribe([&] { ++clicks; });
    // A is selected here, so the submit counts as a click. Making it non-interactable then clears
    // the selection and turns the pointer click into a no-op, leaving the count at 1.
    events->Submit();
    a->SetInteractable(false);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(a->targetGraphic->tintColor, a->colors.disabledColor);
    events->Click(At({0, 100}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, NavigationSkipsControlsOfAGroupThatIsNotInteractable) {
    auto* left = Widget<Button>("Left", {-200, 0});
    auto* right = Widget<Button>("Right", {200, 0});
    auto* farRight = Widget<Button>("FarRight", {400, 0});
    // The group sits on the nearest candidate itself; the search passes over it and goes on to the
    // next one.
    right->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    left->Select();
    events->Move(MoveDirection::Right);
    EXPECT_EQ(events->currentSelectedGameObject(), farRight->gameObject());
}

TEST_F(UITest, ToggleGroupKeepsOneOn) {
    auto* group = Element("Group", {0, 0}, {10, 10})->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        auto* tg = Widget<Toggle>("T" + std::to_string(i), {static_cast<float>(i) * 150, 0});
        // Membership is wired from both sides: the toggle points to its group and the group lists
        // the toggle.
        tg->group = group;
        group->toggles.push_back(tg);
        t.push_back(tg);
    }
    // Turned on before subscribing, so the log holds just the one false that comes when T1 takes
    // over.
    t[0]->SetIsOn(true);
    std::vector<bool> changes;
    auto sub = t[0]->onValueChanged.Subscribe([&](bool v) { changes.push_back(v); });
    events->Click(At({150, 0}));
    EXPECT_FALSE(t[0]->isOn);
    EXPECT_TRUE(t[1]->isOn);
    t[1]->SetIsOn(false);  // the last one on stays on
    EXPECT_TRUE(t[1]->isOn);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

TEST_F(UITest, SliderStepsClampsAndRoundsWholeNumbers) {
    // Spans screen x 860 to 1060, so the click at 1010 further down is 150 / 200 = 0.75 of the way
    // along.
    auto* s = Widget<Slider>("Volume", {0, 0}, {200, 20});
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    std::vector<float> values;
    auto sub = s->onValueChanged.Subscribe([&](float v) { values.push_back(v); });
    // 3.6 rounds to 4, the moves step by 1 to 5, 4 and 3, and 99 is clamped to 10. The final 2
    // changes the value without being logged.
    s->SetValue(3.6f);
    s->Select();
    events->Move(MoveDirection::Right);
    events->Move(MoveDirection::Left);
    events->Move(MoveDirection::Left);
    s->SetValue(99);
    s->SetValueWithoutNotify(2);
    EXPECT_EQ(values, (std::vector<float>{4, 5, 4, 3, 10}));
    EXPECT_EQ(s->value(), 2.0f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.2f);
    // Clicking three quarters along sets the value there.
    events->Click({960 - 100 + 150, 540});
    EXPECT_FLOAT_EQ(s->value(), 8.0f);  // 7.5 rounds half to even
}

TEST_F(UITest, DropdownOpensMovesAndChooses) {
    auto* d = Widget<Dropdown>("Quality", {0, 0});
    auto* caption = Element("Caption", {0, 0}, {100, 50}, d->transform())->AddComponent<Text>();
    d->captionText = caption;
    d->AddOptions({"Low", "Medium", "High"});
    EXPECT_EQ(caption->text, "Low");
    int chosen = -1;
    auto sub = d->onValueChanged.Subscribe([&](int v) { chosen = v; });
    d->Select();
    events->Submit();
    EXPECT_TRUE(d->IsExpanded());
    // From index 0 the highlight goes to 1, then 2, and the third move stays on the last option
    // instead of wrapping. The next submit chooses it and closes the list.
    events->Move(MoveDirection::Down);
    events->Move(MoveDirection::Down);
    events->Move(MoveDirection::Down);
    events->Submit();
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(caption->text, "High");
    // An index past the end leaves the value on the last option.
    d->SetValue(7);
    EXPECT_EQ(d->value(), 2);
}

TEST_F(UITest, InputFieldFiltersLimitsAndShowsTextLiterally) {
    auto* f = Widget<InputField>("Name", {0, 0});
    auto* label = Element("Label", {0, 0}, {100, 50}, f->transform())->AddComponent<Text>();
    f->textComponent = label;
    f->characterLimit = 5;
    std::string ended;
    auto sub = f->onEndEdit.Subscribe([&](const std::string& s) { ended = s; });
    f->TypeText("ignored");  // not focused yet
    EXPECT_EQ(f->text(), "");
    f->Select();
    events->Submit();
    EXPECT_TRUE(f->isFocused());
    f->TypeText("<b>é");
    // The limit counts characters, not bytes: the text so far has four, although é takes two bytes
    // in UTF-8, so just the x still fits.
    f->TypeText("xyz");
    EXPECT_EQ(f->text(), "<b>éx");
    // The label shows the tags as typed instead of reading them as markup.
    EXPECT_EQ(label->PlainText(), "<b>éx");
    f->Backspace();
    EXPECT_EQ(f->text(), "<b>é");
    events->Submit();
    EXPECT_EQ(ended, "<b>é");

    auto* n = Widget<InputField>("Seed", {0, 200});
    n->contentType = InputField::ContentType::IntegerNumber;
    // Integer content keeps the leading minus and the digits; the letter and the later minus are
    // dropped.
    n->SetText("-12a3-4");
    EXPECT_EQ(n->text(), "-1234");

    // Typing and erasing happen at the caret, which stays within the text.
    n->Select();
    events->Submit();
    EXPECT_EQ(n->caretPosition(), 5);
    n->SetCaretPosition(1);
    // The x is filtered out, so the caret advances only past the accepted digit, from 1 to 2.
    n->TypeText("9x");
    EXPECT_EQ(n->text(), "-91234");
    EXPECT_EQ(n->caretPosition(), 2);
    // The first two erase the 9 and the minus; the third finds the caret at 0 and does nothing.
    n->Backspace();
    n->Backspace();
    n->Backspace();
    EXPECT_EQ(n->text(), "1234");
    EXPECT_EQ(n->caretPosition(), 0);
    n->SetCaretPosition(99);
    EXPECT_EQ(n->caretPosition(), 4);
    // Shorter text pulls the caret back from 4 to the new length, 1.
    n->SetTextWithoutNotify("7");
    EXPECT_EQ(n->caretPosition(), 1);
}

TEST_F(UITest, ScrollViewNormalizedPositionMovesContent) {
    auto* scroll = Element("Scroll", {0, 0}, {200, 100})->AddComponent<ScrollRect>();
    GameObject* content = Element("Content", {0, 0}, {200, 500}, scroll->transform());
    auto* crt = RectTransform::Of(content);
    // Anchored and pivoted at the top, so position 0 lines up the content's top with the view's.
    // The scrollable distance is 500 - 100 = 400: normalized 1 is offset 0, 0.5 is 200 and 0 is
    // 400.
    crt->anchorMin = crt->anchorMax = {0.5f, 1};
    crt->pivot = {0.5f, 1};
    crt->SetAnchoredPosition({0, 0});
    scroll->content = crt;
    scroll->horizontal = false;
    std::vector<Vector2> changes;
    auto sub = scroll->onValueChanged.Subscribe([&](Vector2 p) { changes.push_back(p); });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // top
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(crt->anchoredPosition().y, 400.0f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(crt->anchoredPosition().y, 200.0f);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UITest, DrawListCarriesGroupAlphaTintAndText) {
    GameObject* panel = Element("Panel", {0, 0}, {300, 200});
    auto* img = panel->AddComponent<Image>();
    img->sprite = "panel";
    img->color = {1, 0.5f, 0.5f, 1};
    // Group alpha multiplies the alpha of the graphic on the same object too, and leaves red,
    // green and blue as they are.
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* label = Element("Label", {0, 0}, {300, 50}, panel->transform())->AddComponent<Text>();
    label->text = "<b>Hi</b>";
    // A fully transparent graphic gets no entry, which leaves the panel and the label, parent
    // first.
    Element("Hidden", {0, 0}, {10, 10}, panel->transform())->AddComponent<Image>()->color.a = 0;
    auto draw = BuildUIDrawList();
    ASSERT_EQ(draw.size(), 2u);
    EXPECT_EQ(draw[0].sprite, "panel");
    EXPECT_EQ(draw[0].color, (Color{1, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(draw[0].screenRect, (Rect{810, 440, 300, 200}));
    EXPECT_EQ(draw[1].kind, UIDrawItem::Kind::Text);
    // Here the tags are parsed, giving one bold run, unlike the text shown by an input field.
    ASSERT_EQ(draw[1].runs.size(), 1u);
    EXPECT_TRUE(draw[1].runs[0].bold);
}
