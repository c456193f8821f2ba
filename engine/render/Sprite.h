#pragma once
// A sprite is a name. The backend draws each name from its procedural sprite
// set, so neither content nor code needs image files. An empty name is "no
// sprite".
#include <string>

#include "engine/assets/FieldVisitor.h"

namespace engine {

struct Sprite {
    std::string name;

    Sprite() = default;
    Sprite(std::string spriteName) : name(std::move(spriteName)) {}
    Sprite(const char* spriteName) : name(spriteName ? spriteName : "") {}

    bool IsSet() const { return !name.empty(); }
    explicit operator bool() const { return IsSet(); }
    bool operator==(const Sprite&) const = default;
};

// Content names a sprite by text; null or "" is no sprite.
template <>
struct FieldTraits<Sprite> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, Sprite& out) {
        if (j.is_null()) out = {};
        else if (j.is_string()) out.name = j.get<std::string>();
        else v.Error(f, "expected a sprite name");
    }
    static Json Write(const Sprite& s) { return s.IsSet() ? Json(s.name) : Json(nullptr); }
};

}  // namespace engine
