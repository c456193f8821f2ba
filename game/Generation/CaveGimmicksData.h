#pragma once
// Trap and bush templates of the Dungeon and Jungle caves with their count
// ranges (least, bound): the count is drawn in [least, bound). Content names
// the templates; Resolve looks them up.
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Vector.h"

namespace engine {
struct Template;
}

namespace game {

struct CaveGimmicksData {
    // Dungeon
    const engine::Template* sawBladePrefab = nullptr;
    engine::Vector2Int sawBladeCountRange{0, 0};
    const engine::Template* explosiveBarrelPrefab = nullptr;
    engine::Vector2Int explosiveBarrelCountRange{0, 0};
    const engine::Template* dartTrapPrefab = nullptr;
    engine::Vector2Int dartTrapCountRange{0, 0};
    // Jungle
    const engine::Template* trapBushPrefab = nullptr;
    engine::Vector2Int trapBushCountRange{0, 0};
    const engine::Template* gasBushPrefab = nullptr;
    engine::Vector2Int gasBushCountRange{0, 0};
    const engine::Template* coverBushPrefab = nullptr;
    engine::Vector2Int coverBushCountRange{0, 0};

    // The template names content gives, in the order above.
    std::string prefabNames[6];

    void Describe(engine::FieldVisitor& v);
    // The templates looked up by name (unnamed ones stay none).
    CaveGimmicksData Resolved() const;
    // The first name that is no trap template, or empty.
    std::string UnknownName() const;
};

}  // namespace game
