#pragma once
// Small widget trees for interface tests: a 1920 x 1080 canvas with an event
// system, and elements placed by centre and size.
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/TestWorld.h"

namespace ui_test {

class UITest : public testing_support::TestWorld {
protected:
    engine::GameObject* canvasGo = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;

    UITest() {
        canvasGo = engine::GameObject::Create("Canvas");
        canvas = canvasGo->AddComponent<engine::Canvas>();
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // An element centred at `center` (canvas units from the canvas centre).
    engine::GameObject* Element(const std::string& name, engine::Vector2 center, engine::Vector2 size, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : canvasGo->transform());
        auto* rt = engine::RectTransform::Ensure(go);
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(center);
        return go;
    }
    template <class T>
    T* Widget(const std::string& name, engine::Vector2 center, engine::Vector2 size = {100, 50}, engine::Transform* parent = nullptr) {
        engine::GameObject* go = Element(name, center, size, parent);
        go->AddComponent<engine::Image>();
        return go->AddComponent<T>();
    }
    // Screen point of a canvas-space point (canvas centre = screen centre).
    static engine::Vector2 At(engine::Vector2 canvasPoint) { return {960 + canvasPoint.x, 540 + canvasPoint.y}; }
};

}  // namespace ui_test
