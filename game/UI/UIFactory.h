#pragma once
// Small builders for the widget trees the scene builders and templates make:
// a screen canvas, stretched panels, images, labels and buttons. Sizes are in
// canvas units of a 1920 x 1080 reference screen.
#include <string>

#include "engine/core/Vector.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Tab;

class UIFactory {
public:
    // A root canvas scaled to the reference screen, drawn at `order`.
    static engine::Canvas* ScreenCanvas(const std::string& name, int order, engine::Transform* parent = nullptr);
    // A child filling its parent.
    static engine::GameObject* Stretched(const std::string& name, engine::Transform* parent);
    // A child of `size` at `center` (canvas units from the parent's centre).
    static engine::GameObject* Element(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                                       engine::Vector2 size);
    static engine::Image* FullImage(const std::string& name, engine::Transform* parent, engine::Color color,
                                    const std::string& sprite = {});
    static engine::Image* Image(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                                engine::Vector2 size, engine::Color color, const std::string& sprite = {});
    static engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                               engine::Vector2 size, const std::string& text, float fontSize = 48);
    // A button with a centred label; the label is its first child.
    static engine::Button* Button(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                                  const std::string& label, engine::Vector2 size = {480, 96});
    static engine::CanvasGroup* Group(engine::GameObject* go, float alpha = 1);
    // A page of a tabbed screen, hidden until its tab shows it.
    static engine::GameObject* TabPage(engine::Transform* panel, const std::string& name, engine::Vector2 center,
                                       engine::Vector2 size);
    // The button on `bar` (which holds the TabManager) that shows `page`; with
    // `tintLabel` the tab also tints its label when chosen.
    static Tab* TabButton(engine::Transform* bar, engine::GameObject* page, const std::string& name, float x,
                          engine::Vector2 size, bool tintLabel = false);
};

}  // namespace game
