#pragma once
// Content names a layer mask as a list of layer names (or a raw integer).
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Layers.h"

template <>
struct engine::FieldTraits<engine::LayerMask> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, LayerMask& out) {
        if (j.is_number_integer()) {
            out = LayerMask(j.get<int32_t>());
            return;
        }
        if (!j.is_array()) return v.Error(f, "expected a list of layer names");
        int32_t mask = 0;
        for (const auto& e : j) {
            int layer = e.is_string() ? LayerMask::NameToLayer(e.get<std::string>()) : -1;
            if (layer < 0) return v.Error(f, "unknown layer " + e.dump());
            mask |= static_cast<int32_t>(1u << layer);
        }
        out = LayerMask(mask);
    }
    static Json Write(const LayerMask& m) {
        Json list = Json::array();
        for (int i = 0; i < 32; ++i)
            if (m.Contains(i)) list.push_back(LayerMask::LayerToName(i));
        return list;
    }
};
