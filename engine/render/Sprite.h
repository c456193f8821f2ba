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
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, Sprite& out) {
        if (j.IsNull()) out = {};
        else if (j.IsString()) out.name = j.String();
        else v.Error(f, "expected a sprite name");
    }
    static void Write(const Sprite& s, JsonSlot out) {
        if (s.IsSet()) out.SetString(s.name);
        else out.SetNull();
    }
};

}  // namespace engine
