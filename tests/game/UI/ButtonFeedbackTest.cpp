/*
 * Sends pointer, selection and move events to small controls on a bare canvas and checks their
 * answers: scale, tint, sprite and sound first, then where the selection goes. A test usually
 * makes controls with Control, adds the component under test, raises events through the shared
 * event system and steps until an animation should have ended. The grid tests extend the same
 * fixture and mostly read the links written on the cells, with one real move to confirm that the
 * links are followed.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Managers/TimeScaleOwner.h"
#include "game/UI/ButtonAnimation.h"
#include "game/UI/ButtonFeedback.h"
#include "game/UI/Navigation.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Each test gets its own canvas and event system, since the test framework constructs the fixture
// anew for every test.
class FeedbackTest : public testing_support::TestWorld {
protected:
    GameObject* canvasGo;
    EventSystem* events;
    FeedbackTest() {
        canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // Makes a 100 by 50 control with an image, under the canvas unless a parent is given. The type
    // defaults to Button, so the plain calls need no template argument.
    template <class T = Button>
    T* Control(const std::string& name, Vector2 at, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvasGo->transform());
        auto* rt = RectTransform::Ensure(go);
        rt->sizeDelta = {100, 50};
        rt->SetAnchoredPosition(at);
        go->AddComponent<Image>();
        return go->AddComponent<T>();
    }
    // Turns an offset from the canvas centre into a pointer position on a 1920 by 1080 screen:
    // {500, 0} becomes (1460, 540).
    static Vector2 At(Vector2 p) { return {960 + p.x, 540 + p.y}; }
};

}  // namespace

namespace {
// Wires the animation to the button's own parts and gives it values that are easy to recognise:
// half grey and 5 units down. Sound is off, so a test that listens for it must turn it on.
game::ButtonAnimation* Animated(Button* b) {
    auto* a = b->gameObject()->AddComponent<game::ButtonAnimation>();
    a->rectTransform = b->GetComponent<RectTransform>();
    a->buttonImage = b->GetComponent<Image>();
    a->selectable = b;
    a->hoverButtonColor = {0.5f, 0.5f, 0.5f, 1};
    a->hoverOffset = {0, -5, 0};
    a->playSound = false;
    return a;
}
}  // namespace

TEST_F(FeedbackTest, PressAnimatesInRealTimeAndAQuickReleaseEndsAtRest) {
    Button* b = Control("Play", {0, 0});
    auto* a = Animated(b);
    a->onSelected = false;
    Step(1);
    int key = 0;
    // The address of key serves as the owner of the freeze; its value is not used. An animation
    // running on scaled time would not move in the steps below.
    game::TimeScaleOwner::Freeze(&key);  // buttons animate while frozen
    events->PointerMove(At({0, 0}));
    events->PointerDown(At({0, 0}));
    // A tenth of a second is enough to reach the full pressed look: scale 1.1, the hover colour
    // and the offset.
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1.1f);
    EXPECT_EQ(a->buttonImage->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(b->transform()->localPosition.y, -5.0f);
    events->PointerUp(At({0, 0}));
    // Press and release follow with no frame between them, while the first release has had no time
    // to play. The button must still come to rest and not keep part of the pressed look.
    events->PointerDown(At({0, 0}));
    events->PointerUp(At({0, 0}));
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1.0f);
    EXPECT_EQ(a->buttonImage->color, Color::white());
    EXPECT_FLOAT_EQ(b->transform()->localPosition.y, 0.0f);
}

TEST_F(FeedbackTest, DisabledButtonGivesNoPressFeedbackButStillReactsToSelection) {
    Button* b = Control("Locked", {0, 0});
    auto* a = Animated(b);
    // With sound on, the missing log entry below is due to the button not being interactable.
    a->playSound = true;
    a->swapSpriteWhenSelected = true;
    a->selectedSprite = "on";
    a->unselectedSprite = "off";
    Step(1);
    b->interactable = false;
    events->Click(At({0, 0}));
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1.0f);
    EXPECT_FALSE(log().Contains("WoodButton"));
    // Selects the button directly instead of clicking it; that path still scales it and swaps the
    // sprite.
    events->SetSelectedGameObject(b->gameObject());
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1.1f);
    EXPECT_EQ(a->buttonImage->sprite, "on");
    // No step follows, so the sprite has to change back within this call, unlike the scale, which
    // takes time.
    events->SetSelectedGameObject(nullptr);
    EXPECT_EQ(a->buttonImage->sprite, "off");
    // Sounds are looked up by name when the button can be pressed.
    b->interactable = true;
    // One click is a press and a release, and each leaves its own sound name in the log.
    events->Click(At({0, 0}));
    EXPECT_TRUE(log().Contains("WoodButtonIn"));
    EXPECT_TRUE(log().Contains("WoodButtonOut"));
}

TEST_F(FeedbackTest, HoverPulseAndSpin) {
    Button* b = Control("Hover", {0, 0});
    auto* h = b->gameObject()->AddComponent<game::HoverScale>();
    Step(1);
    events->PointerMove(At({0, 0}));
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1.1f);
    // The control reaches only 50 units from the centre, so at 500 the pointer has left it and the
    // scale returns to 1.
    events->PointerMove(At({500, 0}));
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1.0f);
    (void)h;

    Button* p = Control("Pulse", {200, 0});
    auto* pulse = p->gameObject()->AddComponent<game::PulseScale>();
    // A quarter second each way without delay makes a cycle of 0.5 s: the peak of 1.15 at 0.25 s,
    // rest at 0.5 s, and rising again at 0.625 s.
    pulse->scaleInTime = 0.25f;
    pulse->scaleOutTime = 0.25f;
    pulse->scaleDelay = 0;
    pulse->Activate();
    pulse->Activate();  // no second pulse
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(p->transform()->localScale.x, 1.15f);
    // Clears the active flag but does not stop the motion: the scale still completes its way back
    // and starts the next rise.
    pulse->Deactivate();
    EXPECT_FALSE(pulse->IsActive());
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(p->transform()->localScale.x, 1.0f);
    StepSeconds(0.125f);
    EXPECT_GT(p->transform()->localScale.x, 1.0f);  // still pulsing

    auto* spin = canvasGo->AddComponent<game::SpinUI>();
    // The speed is in degrees per second, so half a second at 90 turns the canvas by 45 about z.
    spin->speed = 90;
    StepSeconds(0.5f);
    EXPECT_NEAR(canvasGo->transform()->localEulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(FeedbackTest, InputTinterFollowsTheHeldFlag) {
    auto* flag = AssetRegistry::Get().Create<game::BoolVariable>("MineInput");
    Button* b = Control("Mine", {0, 0});
    auto* img = b->GetComponent<Image>();
    // Uneven channels and a half-transparent alpha show which parts the tint changes and whether
    // all four come back.
    img->color = {0.5f, 1, 1, 0.5f};
    // Holds back the tinter's awake until its flag, image and brightness are set.
    world().BeginDeferAwake();
    auto* t = b->gameObject()->AddComponent<game::InputTinter>();
    t->inputValue = flag;
    t->targetImage = img;
    t->targetBrightness = 0.5f;
    world().EndDeferAwake();
    flag->SetValue(true);
    StepSeconds(0.2f);
    // A brightness of 0.5 halves red, green and blue, so 0.5 becomes 0.25 and 1 becomes 0.5. Alpha
    // is not scaled but goes to 1 while held; release brings back the old 0.5.
    EXPECT_EQ(img->color, (Color{0.25f, 0.5f, 0.5f, 1}));
    flag->SetValue(false);
    StepSeconds(0.2f);
    EXPECT_EQ(img->color, (Color{0.5f, 1, 1, 0.5f}));
}

TEST_F(FeedbackTest, HyperlinkRefusesWhatIsNotAWebAddress) {
    std::vector<std::string> opened;
    auto* link = canvasGo->AddComponent<game::Hyperlink>();
    link->url = "file:///etc/passwd";
    // Calls the opener that is in place by default, so this has to come before the replacement
    // below.
    game::Hyperlink::Opener()(link->url);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "not a web address"));
    // Opener hands out the stored function by reference, so assigning to it changes what Trigger
    // calls. The address then lands in the vector and no browser is opened.
    game::Hyperlink::Opener() = [&](const std::string& u) { opened.push_back(u); return true; };
    link->url = "https://example.org";
    link->Trigger();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org"}));
}

// ---------------------------------------------------------------- navigation

namespace {
// A grid of three columns between four outside buttons, which serve as the targets at its edges.
class GridNavTest : public FeedbackTest {
protected:
    game::NavigationalGridLayoutGroup* grid;
    Button *up, *down, *left, *right;
    std::vector<Button*> cells;
    // Makes the edge buttons, configures the grid, adds n cells in child order and steps once. The
    // links exist only after that step, so corner and edge targets are set before it.
    void Build(int n, GridLayoutGroup::Corner corner = GridLayoutGroup::Corner::UpperLeft) {
        up = Control("Up", {0, 400});
        down = Control("Down", {0, -400});
        left = Control("Left", {-800, 0});
        right = Control("Right", {800, 0});
        GameObject* g = GameObject::Create("Grid", canvasGo->transform());
        RectTransform::Ensure(g)->sizeDelta = {600, 600};
        grid = g->AddComponent<game::NavigationalGridLayoutGroup>();
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        grid->startCorner = corner;
        grid->m_setSelectableNavigation = true;
        grid->SetNavigationUp(up);
        grid->SetNavigationDown(down);
        grid->SetNavigationLeft(left);
        grid->SetNavigationRight(right);
        // The cells all start at the same place; the grid's layout gives them their real
        // positions.
        for (int i = 0; i < n; ++i) cells.push_back(Control("Cell" + std::to_string(i), {0, 0}, g->transform()));
        Step(1);
    }
    // Reads the link stored on the cell, not the result of a search, so a link the grid failed to
    // write shows up as null. Right is the default branch.
    Selectable* Nav(int i, MoveDirection d) {
        auto& n = cells[static_cast<size_t>(i)]->navigation;
        switch (d) {
            case MoveDirection::Up: return n.selectOnUp.Get();
            case MoveDirection::Down: return n.selectOnDown.Get();
            case MoveDirection::Left: return n.selectOnLeft.Get();
            default: return n.selectOnRight.Get();
        }
    }
};
}  // namespace

TEST_F(GridNavTest, CellsWireToNeighboursAndEdgeTargets) {
    Build(7);  // rows of 3, 3 and 1
    // Positions are (column, row): cell 6 is (6 % 3, 6 / 3) = (0, 2). It has no right neighbour,
    // yet because the rows above have a column 1 it goes to "Down" and not to "Right". Cell 4 at
    // (1, 1) has an empty place below it and also goes to "Down".
    struct Case {
        int cell;
        MoveDirection dir;
        const char* expected;
    } cases[] = {
        {6, MoveDirection::Right, "Down"},   // (0, 2): column 1 exists above
        {5, MoveDirection::Down, "Down"},    // (2, 1)
        {2, MoveDirection::Right, "Right"},  // (2, 0)
        {0, MoveDirection::Up, "Up"},
        {1, MoveDirection::Up, "Up"},
        {0, MoveDirection::Left, "Left"},
        {4, MoveDirection::Left, "Cell3"},
        {3, MoveDirection::Down, "Cell6"},
        {4, MoveDirection::Down, "Down"},
    };
    for (const auto& c : cases) {
        Selectable* s = Nav(c.cell, c.dir);
        ASSERT_NE(s, nullptr) << c.cell;
        EXPECT_EQ(s->gameObject()->name, c.expected) << "cell " << c.cell << " dir " << static_cast<int>(c.dir);
    }
    // The table of children is empty again once the links are written.
    EXPECT_TRUE(grid->childrenByGrid.empty());
    // A real move from cell 0 shows that the event system follows the stored links.
    cells[0]->Select();
    events->Move(MoveDirection::Right);
    EXPECT_EQ(events->currentSelectedGameObject(), cells[1]->gameObject());
}

TEST_F(GridNavTest, UpperRightCornerMirrorsColumnsAndBadChildrenAreReported) {
    // Three cells fill one row, and the corner reverses it: from left to right the cells are 2, 1,
    // 0.
    Build(3, GridLayoutGroup::Corner::UpperRight);
    // The first child sits in the rightmost column: its right is the edge target.
    EXPECT_EQ(Nav(0, MoveDirection::Right)->gameObject()->name, "Right");
    EXPECT_EQ(Nav(0, MoveDirection::Left)->gameObject()->name, "Cell1");
    // This child has a rect but nothing selectable, so the grid cannot link it and reports its
    // full path.
    GameObject* plain = GameObject::Create("Plain", grid->transform());
    RectTransform::Ensure(plain);
    Step(1);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "/Canvas/Grid/Plain"));
    // Taken after the first report, so a further error in the next frame shows as a rise in the
    // count.
    size_t errors = log().Count(LogLevel::Error);
    Step(1);
    EXPECT_GT(log().Count(LogLevel::Error), errors);  // every vertical pass
}

TEST_F(FeedbackTest, OverridesWinWhileTheirObjectIsActive) {
    auto* a = Control<game::NavigationalButton>("A", {0, 0});
    Button* b = Control("B", {200, 0});
    Button* c = Control("C", {0, -200});
    // C lies below A, so a search to the right would find B. Getting C can only be the work of the
    // override.
    a->selectOverrideOnRight = c;
    EXPECT_EQ(a->FindSelectableOnRight(), c);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(a->FindSelectableOnRight(), b);
}

TEST_F(FeedbackTest, MoveOntoANonInteractableControlPassesOnAFrameLater) {
    Button* top = Control("Top", {0, 200});
    Button* mid = Control("Mid", {0, 0});
    Button* bottom = Control("Bottom", {0, -200});
    // The arguments run up, down, left, right: Top leads down to Mid, and Mid leads up to Top and
    // down to Bottom.
    top->navigation = Navigation::Explicit(nullptr, mid, nullptr, nullptr);
    mid->navigation = Navigation::Explicit(top, bottom, nullptr, nullptr);
    mid->interactable = false;
    mid->gameObject()->AddComponent<game::SkipNonInteractable>();
    Step(1);
    top->Select();
    events->Move(MoveDirection::Down);
    // The move itself lands on Mid although it is not interactable; passing on is a separate,
    // later step.
    EXPECT_EQ(events->currentSelectedGameObject(), mid->gameObject());
    // By now the selection has gone on in the direction of the move, along Mid's own link down to
    // Bottom.
    Step(2);
    EXPECT_EQ(events->currentSelectedGameObject(), bottom->gameObject());
}

TEST_F(FeedbackTest, PointBackToThePreviousControl) {
    Button* a = Control("A", {0, 200});
    Button* b = Control("B", {0, 0});
    b->gameObject()->AddComponent<game::SetExplicitToLast>();
    b->navigation.mode = Navigation::Mode::Explicit;
    a->Select();
    // A holds the selection for a whole frame before B takes it, which makes A the previous
    // control.
    Step(1);
    b->Select();
    // The links are there without another step, so they are written while B is being selected.
    // Left and down both lead back to A.
    EXPECT_EQ(b->navigation.selectOnLeft.Get(), a);
    EXPECT_EQ(b->navigation.selectOnDown.Get(), a);
}

TEST_F(FeedbackTest, ReselectsWhenNothingUsableIsSelected) {
    Button* a = Control("A", {0, 200});
    Button* b = Control("B", {0, 0});
    auto* r = canvasGo->AddComponent<game::ReselectLastSelectedOnInput>();
    b->Select();
    // A usable selection is left alone, and nothing is logged.
    r->OnNavigate();
    EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());
    EXPECT_FALSE(log().Contains("reselect"));
    // B stays selected but can no longer be used, which leaves A as the only interactable control
    // to fall back on.
    b->interactable = false;
    r->OnNavigate();
    EXPECT_EQ(events->currentSelectedGameObject(), a->gameObject());
    EXPECT_TRUE(log().Contains(LogLevel::Info, "reselect"));
}
