/*
 * Describes a cutscene's data with its allowed ranges, blends the alpha keys and checks the
 * content. Blending and playback both walk their lists from the front, so they rely on the time
 * order that Validate checks. Operation names are checked against the table here, which has to
 * agree with the names each cutscene's Run accepts.
 */
#include "game/Cutscenes/CutsceneTimeline.h"

#include <algorithm>
#include <map>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"

namespace game {

void CutsceneTimeline::Operation::Describe(engine::FieldVisitor& v) {
    v.Field("time", time, engine::FieldRange::AtLeast(0));
    v.Field("operation", operation);
}

void CutsceneTimeline::AlphaKey::Describe(engine::FieldVisitor& v) {
    v.Field("time", time, engine::FieldRange::AtLeast(0));
    v.Field("alpha", alpha, engine::FieldRange::Between(0, 1));
}

// A new operation needs its name here as well as a branch in that cutscene's Run. The returned
// reference is to static storage, so it stays valid after the call.
const std::vector<std::string>& CutsceneTimeline::OperationsOf(const std::string& cutsceneName) {
    static const std::map<std::string, std::vector<std::string>> known{
        {"StartVoid", {"OnCrackStart", "OnExplodeSound", "OnStartSuck", "StopAmbience", "NextScene"}},
        {"StartOffice", {"StartAmbience", "StopAmbience", "Finish"}},
        {"Ending", {"TriggerAchievement", "TriggerDust", "StopAmbience", "Finish"}},
    };
    static const std::vector<std::string> none;
    auto it = known.find(cutsceneName);
    return it == known.end() ? none : it->second;
}

// The keys must be in time order. With alpha 0 at time 1 and alpha 1 at time 3, time 2 gives 0 + 1
// * (1 / 2) = 0.5.
float CutsceneTimeline::AlphaAt(const std::vector<AlphaKey>& keys, float time, float fallback) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return keys.front().alpha;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AlphaKey& a = keys[i - 1];
        const AlphaKey& b = keys[i];
        // Two keys at the same time make a step: with alpha 0 and then 1 at time 2, time 2 itself
        // gives 0 and later times blend from 1.
        if (time <= b.time) {
            float span = b.time - a.time;
            return span > 0 ? a.alpha + (b.alpha - a.alpha) * ((time - a.time) / span) : b.alpha;
        }
    }
    return keys.back().alpha;
}

void CutsceneTimeline::Describe(engine::FieldVisitor& v) {
    v.Field("cutscene", cutscene);
    v.Field("duration", duration, engine::FieldRange::AtLeast(0));
    v.Field("operations", operations);
    v.Field("black", black);
    v.Field("white", white);
}

void CutsceneTimeline::Validate(engine::ContentErrors& errors) const {
    const auto& ops = OperationsOf(cutscene);
    if (ops.empty()) {
        errors.Add(name, "cutscene", "timeline '" + name + "' is for an unknown cutscene '" + cutscene + "'");
        // Without a known list every operation would be reported as well, so the check ends at the
        // one real cause.
        return;
    }
    for (size_t i = 0; i < operations.size(); ++i) {
        const Operation& o = operations[i];
        std::string field = "operations[" + std::to_string(i) + "]";
        if (std::find(ops.begin(), ops.end(), o.operation) == ops.end())
            errors.Add(name, field, "timeline '" + name + "' has an operation '" + o.operation + "' that the " +
                                        cutscene + " cutscene does not know");
        // Equal times pass and run in list order. The player waits at the first operation not yet
        // due, so an earlier one listed behind it would run late.
        if (i > 0 && o.time < operations[i - 1].time)
            errors.Add(name, field, "timeline '" + name + "' lists its operations out of time order");
        if (o.time > duration) errors.Add(name, field, "timeline '" + name + "' has an operation after its end");
    }
    for (const auto* keys : {&black, &white})
        for (size_t i = 1; i < keys->size(); ++i)
            if ((*keys)[i].time < (*keys)[i - 1].time) {
                errors.Add(name, keys == &black ? "black" : "white",
                           "timeline '" + name + "' has alpha keys out of time order");
                // One error per list is enough. This leaves only the inner loop, so the white keys
                // are still checked after a fault in the black ones.
                break;
            }
}

QUELMIRE_REGISTER_ASSET(CutsceneTimeline)

}  // namespace game
