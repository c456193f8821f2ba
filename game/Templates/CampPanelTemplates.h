#pragma once
// The camp's purchase panel, its cost row and the upgrade reveal, built
// under a canvas. The Camp scene and the tests build them the same way.
namespace engine {
class GameObject;
class Transform;
class UIParticleSystem;
}  // namespace engine

namespace game {

class GameData;
class Inventory;
class PinnedUpgrade;
class UnlockAnimation;
class UnlockPanel;
class UpgradeAnimation;
class UpgradeAnimationGameEvent;

class CampPanelTemplates {
public:
    static constexpr const char* CostRow = "ItemUICost";

    static void Register();
    static void BuildCostRow(engine::GameObject& root);
    // The panel (closed) under `canvas`, raising `reveal` to buy when set.
    // `make` adds the panel behaviour (a specialised panel), else a plain one.
    using PanelMaker = UnlockPanel* (*)(engine::GameObject* root);
    static UnlockPanel* BuildUnlockPanel(engine::Transform* canvas, Inventory* inventory, GameData* gameData,
                                         UpgradeAnimationGameEvent* reveal, PanelMaker make = nullptr);
    // The pinned-upgrade card, a canvas of its own in the screen's top left.
    static PinnedUpgrade* BuildPinnedUpgrade(engine::Transform* parent, GameData* gameData, Inventory* inventory);
    // The reveal (closed) under `canvas`, listening to `reveal` when set.
    static UpgradeAnimation* BuildUpgradeAnimation(engine::Transform* canvas, UpgradeAnimationGameEvent* reveal);
    // The shards of a breaking lock, at `parent`'s pivot: played as `reveal`
    // starts, they fly when its lock bursts.
    static engine::UIParticleSystem* BuildLockBurst(engine::Transform* parent, const UnlockAnimation& reveal);
};

}  // namespace game
