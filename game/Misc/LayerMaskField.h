/*
 * Converts a layer mask between content JSON and its 32-bit value: reading takes an integer as the
 * raw bits or combines named layers, while writing emits names alone.
 */
#pragma once
// Content names a layer mask as a list of layer names (or a raw integer).
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Layers.h"

template <>
struct engine::FieldTraits<engine::LayerMask> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, LayerMask& out) {
        if (j.IsInteger()) {
            out = LayerMask(static_cast<int32_t>(j.Int()));
            return;
        }
        if (!j.IsArray()) return v.Error(f, "expected a list of layer names");
        // The mask is built aside and assigned after the whole list has resolved, so one bad entry
        // leaves `out` as it was; an empty list gives 0.
        int32_t mask = 0;
        for (size_t i = 0; i < j.Size(); ++i) {
            JsonView e = j[i];
            int layer = e.IsString() ? LayerMask::NameToLayer(e.String()) : -1;
            if (layer < 0) return v.Error(f, "unknown layer " + e.Dump());
            // Shifted as unsigned so that layer 31 reaches the top bit without signed overflow.
            mask |= static_cast<int32_t>(1u << layer);
        }
        out = LayerMask(mask);
    }
    static void Write(const LayerMask& m, JsonSlot out) {
        out.MakeArray();
        for (int i = 0; i < 32; ++i)
            if (m.Contains(i)) out.Append().SetString(LayerMask::LayerToName(i));
    }
};
