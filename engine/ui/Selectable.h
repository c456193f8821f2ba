/*
 * Pointer, selection and move events arrive through the handler interfaces that Selectable
 * implements, and the derived controls add click, submit, cancel or drag handling on top. The base
 * records what is happening in three flags, and its LateUpdate calls ApplyState to bring the
 * target graphic in line with them. Controls that hold a value offer a notifying setter and a
 * WithoutNotify twin, beside a private Set that takes the choice as its last argument. Use the
 * quiet one when copying stored data into a control, so that its own listeners do not treat it as
 * user input.
 */
#pragma once
// Controls: selectable base with navigation and colour tints, button,
// toggle (+ group), slider, scroll bar, dropdown, input field.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;
class Image;
class Text;
class RectTransform;

// The default is Automatic without wrapping. The static Explicit function can share its name with
// Mode::Explicit because the enum is scoped.
struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    bool wrapAround = false;
    Handle<Selectable> selectOnUp;
    Handle<Selectable> selectOnDown;
    Handle<Selectable> selectOnLeft;
    Handle<Selectable> selectOnRight;
    static Navigation Explicit(Selectable* up, Selectable* down, Selectable* left, Selectable* right, bool wrap = false);
};

// The defaults are 8-bit greys divided by 255: 245 gives 0.9607843, 200 gives 0.78431374, and the
// disabled alpha is 128 / 255 = 0.5019608. Highlighted and selected start out equal, and disabled
// differs from pressed in alpha alone.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f};
    float colorMultiplier = 1;
};

// C++ does not chain overrides, so a derived control that replaces one of these handlers must call
// Selectable's version itself if it still wants the base behaviour.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    // No member stores this state. currentSelectionState() has to work it out when asked, so there
    // is no cached copy to keep up to date.
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Navigation navigation;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Handle<Graphic> targetGraphic;
    // SpriteSwap sprites.
    std::string highlightedSprite, pressedSprite, selectedSprite, disabledSprite;

    // Every enabled selectable, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables();

    bool IsInteractable() const;
    void SetInteractable(bool value);
    SelectionState currentSelectionState() const;
    // Reports hover alone, so it stays true during a press; whenever IsPressed() is true, this is
    // too.
    bool IsHighlighted() const { return hovering; }
    // Needs both flags: with pressing true and hovering false the answer is false, and it becomes
    // true again if hovering returns before pressing is cleared.
    bool IsPressed() const { return pressing && hovering; }
    // Makes this the event system's selection.
    void Select();

    // Virtual so that a control which uses moves for itself can answer differently, as Slider does
    // for all four directions.
    virtual Selectable* FindSelectableOnLeft();
    virtual Selectable* FindSelectableOnRight();
    virtual Selectable* FindSelectableOnUp();
    virtual Selectable* FindSelectableOnDown();
    // The nearest interactable selectable in a screen direction.
    Selectable* FindSelectable(Vector2 dir);

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnMove(AxisEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Applied from LateUpdate rather than on change, because interactable, transition and colors
    // are public fields that can be written without any call to react to.
    void LateUpdate() override { ApplyState(); }
    // Writes the state's tint to the target graphic.
    void ApplyState();

protected:
    void Navigate(AxisEventData& e, Selectable* target);
    // These flags are independent and can be true together, for example on a selected control that
    // is hovered and held, so picking one SelectionState from them needs an order of precedence.
    bool hovering = false;
    bool pressing = false;
    bool hasSelection = false;
};

// Accepts a pointer click and a submit event through separate handlers, so mouse and gamepad users
// can both reach onClick.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    // Invokes onClick as a press would (when interactable).
    void Press();
};

// Declared ahead because Toggle and ToggleGroup hold handles to each other.
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // Assigning this field directly runs no code, so it raises no event and tells no group; use
    // the setters for a change that others must see.
    bool isOn = false;
    Handle<Graphic> graphic;  // shown while on
    Handle<ToggleGroup> group;
    Event<bool> onValueChanged;

    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    // Membership is recorded both here and in Toggle::group, so the two sides have to agree.
    std::vector<Handle<Toggle>> toggles;
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
};

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return current; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value's place within the range: with minValue 2 and maxValue 10, a value of 4 is (4 - 2)
    // / (10 - 2) = 0.25.
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    // One keyboard or gamepad step: a whole number, or a tenth of the range.
    float StepSize() const;

    // A move along the slider's own axis could mean a step of the value or a jump to a neighbour,
    // so this and the four finders are overridden together and should be changed as a set.
    void OnMove(AxisEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    Selectable* FindSelectableOnLeft() override;
    Selectable* FindSelectableOnRight() override;
    Selectable* FindSelectableOnUp() override;
    Selectable* FindSelectableOnDown() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);
    // Direction splits into an axis and a sign, so layout and pointer code need not handle four
    // cases. TopToBottom, for instance, is not horizontal and is reversed.
    bool Horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    // True when the value grows towards the left or the bottom. On a RightToLeft control, 0.25 of
    // the range lies 0.75 of the way across from the left.
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float current = 0;
};

// Has no minimum or maximum, unlike Slider, and leaves OnPointerDown and the finders to
// Selectable.
class Scrollbar : public Selectable, public IDragHandler {
public:
    // A separate type from Slider::Direction despite the same names, so one cannot be assigned to
    // the other without a cast.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::BottomToTop;
    Handle<RectTransform> handleRect;
    float size = 0.2f;
    int numberOfSteps = 0;
    Event<float> onValueChanged;

    float value() const { return current; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void OnMove(AxisEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    bool Horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float current = 0;
};

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    struct Option {
        std::string text;
        std::string image;
    };
    // Editing this list directly does not touch the caption; call RefreshShownValue() afterwards.
    std::vector<Option> options;
    Handle<Text> captionText;
    Handle<Image> captionImage;
    Event<int> onValueChanged;

    // An index into options. It starts at 0 even while the list is empty, so check the list before
    // indexing with it.
    int value() const { return current; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // The open list: `highlighted` is the row that gamepad moves act on.
    bool IsExpanded() const { return expanded; }
    int highlighted() const { return highlight; }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnCancel(BaseEventData& e) override;
    void OnMove(AxisEventData& e) override;

private:
    void Set(int v, bool notify);
    int current = 0;
    // Kept apart from current so that browsing the open list need not change the chosen value.
    int highlight = 0;
    bool expanded = false;
};

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name };
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit (characters, not bytes)
    Handle<Text> textComponent;
    Handle<Text> placeholder;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    // Differs from the OnSubmit handler only by the case of its first letter: this is the event
    // for listeners, the other is the call that comes in.
    Event<const std::string&> onSubmit;

    // Returns a reference to the live string, so copy it if the old text is needed after a change.
    const std::string& text() const { return value; }
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typed input while focused, inserted at the caret: characters the
    // content type refuses are dropped.
    void TypeText(const std::string& utf8);
    // Deletes the character before the caret.
    void Backspace();
    // The caret, in characters from the start; kept within the text.
    int caretPosition() const { return caret; }
    void SetCaretPosition(int position);
    // 1 << 30 is far beyond a real text length yet fits a 32-bit int; this relies on
    // SetCaretPosition to bring it back to the end of the text.
    void MoveCaretToEnd() { SetCaretPosition(1 << 30); }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnCancel(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

private:
    void Set(const std::string& t, bool notify);
    void Refresh();
    std::string value;
    bool focused = false;
    // Counts characters while value holds UTF-8 bytes, so convert before indexing: in "né!" caret
    // 2 is byte offset 3.
    int caret = 0;
};

}  // namespace engine
