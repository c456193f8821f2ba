#pragma once
// Content references to assets by a role they play (ILoot, IEffect...), not by
// their concrete type: the named asset must implement the interface.
//   template <> struct engine::FieldTraits<game::ILoot*> : game::InterfaceRefTraits<game::ILoot> {};
// The interface declares `static constexpr const char* kRoleName`.
#include <string>

#include "engine/assets/FieldVisitor.h"

namespace game {

template <class I>
struct InterfaceRefTraits {
    static void Read(engine::FieldVisitor& v, const std::string& f, engine::JsonView j, I*& out) {
        if (j.IsNull()) {
            out = nullptr;
            return;
        }
        if (!j.IsString()) return v.Error(f, "expected an asset name");
        if (!v.Resolver()) return;
        const std::string assetName = j.String();
        engine::DataAsset* a = v.Resolver()->FindAsset(assetName);
        if (!a) return v.Error(f, "missing reference '" + assetName + "'");
        I* role = dynamic_cast<I*>(a);
        if (!role) return v.Error(f, "'" + assetName + "' is a " + a->TypeName() + ", which is not " + I::kRoleName);
        out = role;
    }
    static void Write(I* const& role, engine::JsonSlot out) {
        auto* a = dynamic_cast<engine::DataAsset*>(role);
        if (a) out.SetString(a->name);
        else out.SetNull();
    }
};

}  // namespace game
