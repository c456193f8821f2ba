/*
 * Extends the ordinary generation settings with a special block and a room template, running the
 * base step first when describing and validating. Content holds the template only by name, and
 * ResolvedSettings turns that name into a pointer on a returned copy.
 */
#include "game/Generation/SpecialRoomScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Templates/SpecialRoomTemplates.h"
#include "game/Templates/TemplateRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(SpecialRoomScriptableObject)

void SpecialRoomScriptableObject::Describe(engine::FieldVisitor& v) {
    GenerationSettingsScriptableObject::Describe(v);
    v.Field("specialRoomSettings", specialRoomSettings);
    v.Field("showBounds", showBounds);
}

void SpecialRoomScriptableObject::Validate(engine::ContentErrors& errors) const {
    GenerationSettingsScriptableObject::Validate(errors);
    const SpecialRoomSettings& s = specialRoomSettings;
    if (std::string p = SpecialBlockProblem(s.SpecialRoomWidth, s.SpecialRoomHeight); !p.empty())
        errors.Add(name, "specialRoomSettings", p);
    // An odd negative size gives -1 here, so testing against 0 catches it too: 5 gives 1 and is
    // reported, 4 gives 0 and passes.
    if (s.SpecialRoomWidth % 2 != 0 || s.SpecialRoomHeight % 2 != 0)
        errors.Add(name, "specialRoomSettings", "the special block's width and height must be even (an odd size loses a row)");
    if (!s.specialRoomPrefabName.empty() && !SpecialRoomTemplates::IsRoomTemplate(s.specialRoomPrefabName))
        errors.Add(name, "specialRoomSettings.specialRoomPrefab",
                   "no special-room template is named '" + s.specialRoomPrefabName + "'");
}

SpecialRoomSettings SpecialRoomScriptableObject::ResolvedSettings() const {
    SpecialRoomSettings s = specialRoomSettings;
    // A pointer held in the stored settings is dropped, so a room without a template name comes
    // back with none.
    s.specialRoomPrefab = nullptr;
    if (!s.specialRoomPrefabName.empty()) {
        SpecialRoomTemplates::Register();
        s.specialRoomPrefab = TemplateRegistry::Find(s.specialRoomPrefabName);
    }
    return s;
}

}  // namespace game
