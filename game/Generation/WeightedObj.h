#pragma once
// A weighted entry of the cave's selections: what it is, its weight and the
// factor applied on the last floors (above 1 marks a bonus entry).
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

template <class T>
struct WeightedObj {
    T tile{};
    int weight = 0;
    float bonusMultiplier = 0;

    void Describe(engine::FieldVisitor& v) {
        v.Field("tile", tile);
        v.Field("weight", weight);
        v.Field("bonusMultiplier", bonusMultiplier);
    }
};

template <class T>
class WeightedSelectionScriptableObject : public engine::DataAsset {
public:
    std::vector<WeightedObj<T>> objs;
    void Describe(engine::FieldVisitor& v) override { v.Field("objs", objs); }
};

}  // namespace game
