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
    static void Read(engine::FieldVisitor& v, const std::string& f, const engine::Json& j, I*& out) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) return v.Error(f, "expected an asset name");
        if (!v.Resolver()) return;
        engine::DataAsset* a = v.Resolver()->FindAsset(j.get<std::string>());
        if (!a) return v.Error(f, "missing reference '" + j.get<std::string>() + "'");
        I* role = dynamic_cast<I*>(a);
        if (!role)
            return v.Error(f, "'" + j.get<std::string>() + "' is a " + a->TypeName() + ", which is not " + I::kRoleName);
        out = role;
    }
    static engine::Json Write(I* const& role) {
        auto* a = dynamic_cast<engine::DataAsset*>(role);
        return a ? engine::Json(a->name) : engine::Json(nullptr);
    }
};

}  // namespace game
