#pragma once
// What the localized mesh and texture share: a sprite name looked up in the
// selected language's tables, loaded a frame later (as a streamed asset
// would be) before the first frame and again after every language change.
// A name the tables lack is an error and the old look stays.
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/text/Localization.h"

namespace game {

class LocalizedAssetSetter : public engine::Behaviour {
public:
    static constexpr const char* LoadFailed = "Failed to load localized texture.";

    void OnEnable() override;
    void Start() override;
    void Load();

protected:
    virtual const engine::LocalizedString& Reference() const = 0;
    virtual void Apply(const std::string& spriteName) = 0;

private:
    engine::Routine LoadNextFrame();
};

}  // namespace game
