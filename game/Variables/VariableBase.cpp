#include "game/Variables/VariableBase.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"

namespace game {

void VariableBase::Describe(engine::FieldVisitor& v) {
    DescribeValue(v);
    v.Field("OnValueChanged", OnValueChanged);
}

engine::Json VariableBase::SaveObject() {
    engine::Json j = engine::Json::object();
    engine::FieldVisitor v(engine::FieldVisitor::Mode::Write, j, {}, nullptr);
    DescribeValue(v);
    return j;
}

bool VariableBase::LoadSaveObject(const engine::Json& object, engine::ContentErrors& errors, const std::string& file) {
    if (!object.is_object()) {
        errors.Add(file, name, "expected an object with a member \"value\"");
        return false;
    }
    size_t before = errors.Count();
    engine::Json copy = object;
    engine::FieldVisitor v(engine::FieldVisitor::Mode::Read, copy, file, &errors, &engine::AssetRegistry::Get());
    v.path = name;
    DescribeValue(v);
    return errors.Count() == before;
}

void VariableBase::ReportMissingOther() const {
    engine::Log::Error("Missing reference: ApplyChange on '" + name + "' was given no variable; the value is unchanged.");
}

}  // namespace game
