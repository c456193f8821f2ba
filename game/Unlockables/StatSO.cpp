/*
 * Holds a level as an index into a list of values. Reads and writes both pull an out-of-range
 * level to the nearest end and log it, so callers get a usable number instead of a failure.
 */
#include "game/Unlockables/StatSO.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"

namespace game {

float StatSO::GetStatValue(int offset) const {
    if (statValues.empty()) {
        engine::Log::Error("Stat '" + name + "' has no values; reading 0");
        return 0.0f;
    }
    // The offset looks at another level without changing the current one. With three values and
    // statIndex 2, an offset of 1 asks for level 3 and reads level 2.
    int index = statIndex + offset;
    int last = StatValueCount() - 1;
    if (index < 0 || index > last) {
        int clamped = index < 0 ? 0 : last;
        engine::Log::Error("Stat '" + name + "' has no level " + std::to_string(index) + "; reading level " +
                           std::to_string(clamped));
        index = clamped;
    }
    return statValues[static_cast<size_t>(index)];
}

void StatSO::SetStatIndex(int value) {
    int count = StatValueCount();
    // Treating an empty list as having one level lets 0 through without a warning; any higher
    // value warns and also ends at 0.
    if (value >= (count > 1 ? count : 1)) {
        engine::Log::Warning("Cannot increase stat index past the number of stat values");
        statIndex = count > 0 ? count - 1 : 0;
    } else if (value < 0) {
        engine::Log::Warning("Cannot decrease stat index below the first stat value");
        statIndex = 0;
    } else {
        statIndex = value;
    }
}

void StatSO::Describe(engine::FieldVisitor& v) {
    v.Field("statValues", statValues);
    v.Field("statType", statType);
}

void StatSO::Validate(engine::ContentErrors& errors) const {
    if (statValues.empty()) errors.Add(name, "statValues", "stat '" + name + "' needs at least one value");
}

QUELMIRE_REGISTER_ASSET(StatSO)

}  // namespace game
