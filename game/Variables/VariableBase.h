#pragma once
// What every variable asset shares: the optional change channel, raised by
// every set (also a set to the value already held), and the saved form, an
// object with the one member "value".
#include <string>

#include "engine/assets/ContentErrors.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Events/GameEvent.h"

namespace game {

class VariableBase : public engine::DataAsset {
public:
    // Optional; unset is skipped without a message.
    GameEvent* OnValueChanged = nullptr;

    // Content: {"value": ..., "OnValueChanged": "<channel name>"}.
    void Describe(engine::FieldVisitor& v) override;

    // The held value as the save file keeps it: {"value": ...}. The change
    // channel and actions are never saved.
    void SaveObject(engine::JsonSlot out);
    // Reads {"value": ...} straight into the held value, raising nothing (the
    // save reader fills fresh copies this way). A missing member keeps the
    // value; other members are ignored. A bad value is reported and kept out.
    bool LoadSaveObject(engine::JsonView object, engine::ContentErrors& errors, const std::string& file = "save");

protected:
    // Declares the one saved member, "value".
    virtual void DescribeValue(engine::FieldVisitor& v) = 0;
    void RaiseChanged() {
        if (OnValueChanged) OnValueChanged->Raise();
    }
    // ApplyChange given no other variable.
    void ReportMissingOther() const;
};

}  // namespace game
