/*
 * Keeps one heap-allocated template per name, with a side table of root offsets keyed by the
 * template's address. Register fills both maps, Find and OwnTransform read them, and Reset empties
 * both.
 */
#include "game/Templates/TemplateRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace game {

TemplateRegistry::Statics TemplateRegistry::statics{};

QUELMIRE_STATIC_RESET(TemplateRegistry) { TemplateRegistry::Reset(); }

const engine::Template* TemplateRegistry::Register(engine::Template tmpl) { return Register(std::move(tmpl), Own{}); }

const engine::Template* TemplateRegistry::Register(engine::Template tmpl, Own own) {
    auto& slot = statics.templates[tmpl.name];
    // Assigning into the existing object keeps its address, so pointers handed out earlier now
    // show the new content.
    if (slot) *slot = std::move(tmpl);
    else slot = std::make_unique<engine::Template>(std::move(tmpl));
    // Overwrites the old offset too: registering again without one sets it back to none.
    statics.own[slot.get()] = own;
    return slot.get();
}

TemplateRegistry::Own TemplateRegistry::OwnTransform(const engine::Template* tmpl) {
    auto it = statics.own.find(tmpl);
    return it != statics.own.end() ? it->second : Own{};
}

const engine::Template* TemplateRegistry::Find(const std::string& name) {
    auto it = statics.templates.find(name);
    if (it != statics.templates.end()) return it->second.get();
    engine::Log::Error("No object template named '" + name + "'");
    return nullptr;
}

bool TemplateRegistry::Has(const std::string& name) { return statics.templates.count(name) != 0; }

void TemplateRegistry::Reset() {
    // These keys point at templates owned by the other map, so they go first.
    statics.own.clear();
    statics.templates.clear();
}

}  // namespace game
