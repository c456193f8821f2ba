#pragma once
// Anything that can drop and be collected: items, coins, powerups.
#include <string>
#include <type_traits>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Vector.h"

namespace game {

class ILoot {
public:
    virtual ~ILoot() = default;
    // `origin` is the interface-space point the units fly from; zero for
    // loot picked up in the world.
    virtual void OnCollect(int count, engine::Vector3 origin) = 0;
    // Sprite name of the drop's icon.
    virtual std::string GetIcon() const = 0;
};

}  // namespace game

namespace engine {

// Content names an ILoot by asset name; the asset must implement ILoot.
template <>
struct FieldTraits<game::ILoot*> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, game::ILoot*& out) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) return v.Error(f, "expected an asset name");
        if (!v.Resolver()) return;
        DataAsset* a = v.Resolver()->FindAsset(j.get<std::string>());
        if (!a) return v.Error(f, "missing reference '" + j.get<std::string>() + "'");
        auto* loot = dynamic_cast<game::ILoot*>(a);
        if (!loot) return v.Error(f, "'" + j.get<std::string>() + "' is a " + a->TypeName() + ", which cannot drop as loot");
        out = loot;
    }
    static Json Write(game::ILoot* const& loot) {
        auto* a = dynamic_cast<DataAsset*>(loot);
        return a ? Json(a->name) : Json(nullptr);
    }
};

}  // namespace engine
