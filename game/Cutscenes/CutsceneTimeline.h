#pragma once
// A cutscene's timeline as data: the operations its scene's cutscene runs at
// given times, and alpha keys for the full-screen black and white images.
// Played on game time by CutscenePlayer. An operation the cutscene does not
// know is a content error.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

class CutsceneTimeline : public engine::DataAsset {
    QUELMIRE_ASSET(CutsceneTimeline)
public:
    struct Operation {
        float time = 0;
        std::string operation;
        void Describe(engine::FieldVisitor& v);
    };
    struct AlphaKey {
        float time = 0;
        float alpha = 0;
        void Describe(engine::FieldVisitor& v);
    };

    // Which cutscene plays it: "StartVoid", "StartOffice" or "Ending".
    std::string cutscene;
    float duration = 0;
    std::vector<Operation> operations;
    std::vector<AlphaKey> black, white;

    // The operations a cutscene answers, by its name; empty when unknown.
    static const std::vector<std::string>& OperationsOf(const std::string& cutsceneName);
    // Alpha at `time` between the keys (held before the first and after the
    // last); `fallback` without keys.
    static float AlphaAt(const std::vector<AlphaKey>& keys, float time, float fallback);

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game
