#pragma once
// Base of data assets that work while they are loaded: OnBegin when the asset
// is loaded, OnEnd when it is unloaded (quests subscribe to static events in
// OnBegin and drop them in OnEnd). Fresh throwaway copies run neither.
#include "engine/assets/DataAsset.h"

namespace game {

class ManagedScriptableObject : public engine::DataAsset {
public:
    virtual void OnBegin() = 0;
    virtual void OnEnd() = 0;

    void OnLoad() override;
    void OnUnload() override;

    bool IsBegun() const { return begun; }

private:
    bool begun = false;
};

}  // namespace game
