/*
 * Ties each gimmick's template name and count range to content fields, then turns the names into
 * template pointers. Describe binds the names by fixed slot, and Resolved returns a copy whose
 * pointers come from the same slots, so both lists must change together. UnknownName works on the
 * bare names and needs no lookup first.
 */
#include "game/Generation/CaveGimmicksData.h"

#include "game/Templates/GimmickTemplates.h"
#include "game/Templates/TemplateRegistry.h"

namespace game {

void CaveGimmicksData::Describe(engine::FieldVisitor& v) {
    v.Field("sawBladePrefab", prefabNames[0]);
    v.Field("sawBladeCountRange", sawBladeCountRange);
    v.Field("explosiveBarrelPrefab", prefabNames[1]);
    v.Field("explosiveBarrelCountRange", explosiveBarrelCountRange);
    v.Field("dartTrapPrefab", prefabNames[2]);
    v.Field("dartTrapCountRange", dartTrapCountRange);
    v.Field("trapBushPrefab", prefabNames[3]);
    v.Field("trapBushCountRange", trapBushCountRange);
    v.Field("gasBushPrefab", prefabNames[4]);
    v.Field("gasBushCountRange", gasBushCountRange);
    v.Field("coverBushPrefab", prefabNames[5]);
    v.Field("coverBushCountRange", coverBushCountRange);
}

CaveGimmicksData CaveGimmicksData::Resolved() const {
    CaveGimmicksData out = *this;
    GimmickTemplates::Register();
    // Same order as prefabNames: slot 3 is trapBushPrefab here and in Describe. An empty name
    // gives null, which also clears a pointer the copy brought along.
    const engine::Template** slots[6] = {&out.sawBladePrefab, &out.explosiveBarrelPrefab, &out.dartTrapPrefab,
                                         &out.trapBushPrefab,  &out.gasBushPrefab,         &out.coverBushPrefab};
    for (int i = 0; i < 6; ++i) *slots[i] = prefabNames[i].empty() ? nullptr : TemplateRegistry::Find(prefabNames[i]);
    return out;
}

std::string CaveGimmicksData::UnknownName() const {
    for (const std::string& n : prefabNames)
        if (!n.empty() && !GimmickTemplates::IsGimmickTemplate(n)) return n;
    return {};
}

}  // namespace game
