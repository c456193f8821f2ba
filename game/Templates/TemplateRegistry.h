#pragma once
// Object templates by name: the cave's placed objects, drops and interface
// rows are built by the template builders in this folder and looked up here
// by the scene builders and by code that instantiates them.
#include <map>
#include <memory>
#include <string>

#include "engine/scene/World.h"

namespace game {

class TemplateRegistry {
public:
    // Where a template's root sits relative to the point it is placed at.
    struct Own {
        engine::Vector3 position{};
        engine::Quaternion rotation{};
    };

    // Adds the template, replacing one of the same name. The returned
    // pointer stays valid until Reset().
    static const engine::Template* Register(engine::Template tmpl);
    static const engine::Template* Register(engine::Template tmpl, Own own);
    // The template's own offset and turn (none for templates not registered).
    static Own OwnTransform(const engine::Template* tmpl);
    // None (with an error line) for an unknown name.
    static const engine::Template* Find(const std::string& name);
    static bool Has(const std::string& name);
    static void Reset();

private:
    struct Statics {
        std::map<std::string, std::unique_ptr<engine::Template>> templates;
        std::map<const engine::Template*, Own> own;
    };
    static Statics statics;
};

}  // namespace game
