/*
 * Counts broken tiles of the drawn kind while the quest runs, one per event, and offers a tile for
 * drawing only when its cave is open.
 */
#include "game/Quests/TilesQuest.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/text/Localization.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Tiles/TileDestroyable.h"

namespace game {

TileScriptableObject* TilesQuest::TileType() const { return TypeAs<TileScriptableObject>(); }

void TilesQuest::OnBegin() {
    // A second OnBegin without OnEnd would otherwise leave two subscriptions, each adding 1 per
    // tile.
    counting.Clear();
    counting += TileDestroyable::OnTileDestroyedStatic.Subscribe([this](TileScriptableObject* broken) {
        // The tile type is looked up at each event, so a newly drawn quest counts correctly
        // without subscribing again.
        if (broken && broken == TileType()) IncreaseProgress(1);
    });
}

void TilesQuest::OnEnd() { counting.Clear(); }

bool TilesQuest::CheckQuestValid(IQuestable* checkType) const {
    auto* tile = dynamic_cast<TileScriptableObject*>(checkType);
    return tile && CaveOpen(tile->caveVariant);
}

std::string TilesQuest::GetIcon() const {
    TileScriptableObject* t = TileType();
    return t ? t->tileIcon : std::string();
}

std::string TilesQuest::GetDesc() const {
    TileScriptableObject* t = TileType();
    int target = Target();
    // Target gives 0 when no variant is found, which takes the singular branch as 1 does.
    std::string what = !t ? std::string() : target < 2 ? t->TileName() : t->TileNamePlural();
    return engine::Localization::Format(QuestDesc(), {std::to_string(target), what});
}

QUELMIRE_REGISTER_ASSET(TilesQuest)

}  // namespace game
