#pragma once
// Fills a dropdown with the names of an enumeration in value order, so a
// binder storing the chosen index stores the value.
#include <string>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

namespace game {

class DropDownPopulation : public engine::Behaviour {
public:
    engine::Handle<engine::Dropdown> dropdown;  // configured

    // The upscaling settings' names.
    void Awake() override;

    template <class E>
    static void PopulateDropDownWithEnum(engine::Dropdown* target) {
        if (!target) return;
        std::vector<std::pair<int, std::string>> named;
        for (auto& [value, name] : engine::EnumNames<E>::values) named.push_back({static_cast<int>(value), name});
        std::stable_sort(named.begin(), named.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<std::string> texts;
        for (auto& n : named) texts.push_back(n.second);
        target->ClearOptions();
        target->AddOptions(texts);
    }
};

}  // namespace game
