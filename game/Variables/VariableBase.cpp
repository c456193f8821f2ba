/*
 * Writes and reads a variable through the subclass's DescribeValue, so content and saves share one
 * field definition; only Describe adds the channel, which keeps it out of saves.
 */
#include "game/Variables/VariableBase.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"

namespace game {

void VariableBase::Describe(engine::FieldVisitor& v) {
    DescribeValue(v);
    v.Field("OnValueChanged", OnValueChanged);
}

void VariableBase::SaveObject(engine::JsonSlot out) {
    out.MakeObject();
    engine::FieldVisitor v(engine::FieldVisitor::Mode::Write, out, {}, nullptr);
    DescribeValue(v);
}

bool VariableBase::LoadSaveObject(engine::JsonView object, engine::ContentErrors& errors, const std::string& file) {
    if (!object.IsObject()) {
        errors.Add(file, name, "expected an object with a member \"value\"");
        return false;
    }
    // The list may already hold errors from elsewhere, so only growth during this read means
    // failure: 2 before and 3 after gives false.
    size_t before = errors.Count();
    engine::FieldVisitor v(object, file, &errors, &engine::AssetRegistry::Get());
    v.path = name;
    DescribeValue(v);
    return errors.Count() == before;
}

void VariableBase::ReportMissingOther() const {
    engine::Log::Error("Missing reference: ApplyChange on '" + name + "' was given no variable; the value is unchanged.");
}

}  // namespace game
