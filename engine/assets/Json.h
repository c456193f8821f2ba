#pragma once
// The JSON library, for code that holds documents itself (content loading,
// the save file, preferences). Data-asset headers see JSON only through the
// views in FieldVisitor.h.
#include <nlohmann/json.hpp>

#include "engine/assets/FieldVisitor.h"

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonAccess {
    static JsonView View(const Json& j) { return JsonView(&j); }
    static JsonSlot Slot(Json& j) { return JsonSlot(&j); }
    static const Json& Of(JsonView v) { return *static_cast<const Json*>(v.node); }
    static Json& Of(JsonSlot s) { return *static_cast<Json*>(s.node); }
};

inline JsonView View(const Json& j) { return JsonAccess::View(j); }
inline JsonSlot Slot(Json& j) { return JsonAccess::Slot(j); }
// The document behind a view (which must exist) or a slot.
inline const Json& JsonOf(JsonView v) { return JsonAccess::Of(v); }
inline Json& JsonOf(JsonSlot s) { return JsonAccess::Of(s); }

}  // namespace engine
