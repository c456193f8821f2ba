/*
 * Builds interface objects in code by layering small steps. Stretched and Element create a placed
 * object, the image, label and button builders add components to one of those, and TabPage and
 * TabButton combine them into a tabbed screen. The builders hold no state and return the new
 * object or component, so the caller can adjust it further. For tabs the page has to exist before
 * its button, because TabButton takes the page's CanvasGroup as it is built.
 */
#include "game/UI/UIFactory.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Tab.h"
#include "game/UI/TabContent.h"
#include "game/UI/TabManager.h"

namespace game {

engine::Canvas* UIFactory::ScreenCanvas(const std::string& name, int order, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Ensure(go);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = order;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1;
    return canvas;
}

// Anchors on opposite corners with a zero sizeDelta make the size follow the parent's, so no size
// is passed in.
engine::GameObject* UIFactory::Stretched(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = engine::RectTransform::Ensure(go);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->SetAnchoredPosition({0, 0});
    return go;
}

// Leaves the anchors as Ensure gives them and sets only size and position.
engine::GameObject* UIFactory::Element(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                                       engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = engine::RectTransform::Ensure(go);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(center);
    return go;
}

engine::Image* UIFactory::FullImage(const std::string& name, engine::Transform* parent, engine::Color color,
                                    const std::string& sprite) {
    auto* img = Stretched(name, parent)->AddComponent<engine::Image>();
    img->color = color;
    img->sprite = sprite;
    return img;
}

engine::Image* UIFactory::Image(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                                engine::Vector2 size, engine::Color color, const std::string& sprite) {
    auto* img = Element(name, parent, center, size)->AddComponent<engine::Image>();
    img->color = color;
    img->sprite = sprite;
    return img;
}

engine::Text* UIFactory::Label(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                               engine::Vector2 size, const std::string& text, float fontSize) {
    auto* t = Element(name, parent, center, size)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = engine::Text::Align::Center;
    // Labels lie over other widgets, such as the button they name, and must not catch the pointer
    // in their place.
    t->raycastTarget = false;
    return t;
}

engine::Button* UIFactory::Button(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                                  const std::string& label, engine::Vector2 size) {
    auto* go = Element(name, parent, center, size);
    go->AddComponent<engine::Image>()->sprite = "Button";
    auto* b = go->AddComponent<engine::Button>();
    // Has to stay the first child: TabButton finds the label with GetChild(0).
    Label("Label", go->transform(), {0, 0}, size, label, 40);
    return b;
}

engine::CanvasGroup* UIFactory::Group(engine::GameObject* go, float alpha) {
    auto* g = go->AddComponent<engine::CanvasGroup>();
    g->alpha = alpha;
    return g;
}

engine::GameObject* UIFactory::TabPage(engine::Transform* panel, const std::string& name, engine::Vector2 center,
                                      engine::Vector2 size) {
    auto* page = Element(name + "Page", panel, center, size);
    // The group does two jobs: alpha 0 hides the page for now, and TabButton looks this component
    // up to hand it to the tab.
    Group(page, 0);
    return page;
}

// Here `name` is both the visible label and, after "Tab_", the object's name. `page` must not be
// null and should come from TabPage, which adds the CanvasGroup read here.
Tab* UIFactory::TabButton(engine::Transform* bar, engine::GameObject* page, const std::string& name, float x,
                          engine::Vector2 size, bool tintLabel) {
    engine::Button* b = Button("Tab_" + name, bar, {x, 0}, name, size);
    auto* tab = b->gameObject()->AddComponent<Tab>();
    TabContent content;
    content.canvasGroup = page->GetComponent<engine::CanvasGroup>();
    tab->tabContent.push_back(content);
    // Without `tintLabel`, tabText is left unset.
    if (tintLabel) tab->tabText = b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    // The click callback holds a handle, not the raw pointer, so a click after the tab is gone
    // does nothing. The TabManager is looked up on the parent at each click, so it may be added to
    // the bar after its buttons.
    engine::Handle<Tab> t(tab);
    ButtonResponse::On(b, [t] {
        if (t && t->transform()->parent())
            if (auto* m = t->transform()->parent()->gameObject()->GetComponent<TabManager>()) m->ChangeTab(t.Get());
    });
    return tab;
}

}  // namespace game
