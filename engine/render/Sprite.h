#pragma once
// A sprite is a name. The backend draws each name from its procedural sprite
// set, so neither content nor code needs image files. An empty name is "no
// sprite".
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Object.h"

namespace engine {

struct Sprite {
    // Kept once per name: a cave holds hundreds of sprites under a few names.
    ObjectName name;

    Sprite() = default;
    Sprite(const std::string& spriteName) : name(spriteName) {}
    Sprite(const char* spriteName) : name(spriteName) {}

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
