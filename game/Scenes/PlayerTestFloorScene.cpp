/*
 * Sets up a player and a small floor to try it on. The player's channels are event assets found by
 * name; small listener objects are bound to them and forward each event to a method on one of the
 * player's components. AddPlayerToScene does this wiring without needing the floor. The test scene
 * makes sure input and audio managers exist, lays the floor, adds the player and the HUD, and
 * answers the game-end channel itself.
 */
#include "game/Scenes/PlayerTestFloorScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioManager.h"
#include "game/Events/BonusHealthGameEvent.h"
#include "game/Events/BonusHealthGameEventListener.h"
#include "game/Events/EnemyGameEvent.h"
#include "game/Events/EnemyGameEventListener.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/Vector3Event.h"
#include "game/Events/Vector3GameEventListener.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/PowerRocks/PowerRocks.h"
#include "game/Powerups/TemporaryMultiplierManager.h"
#include "game/Input/InputManager.h"
#include "game/Managers/GameManager.h"
#include "game/Player/BonusHealthData.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerAbilities.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/PlayerCamera.h"
#include "game/Player/PlayerHealth.h"
#include "game/Player/PlayerTestFloor.h"
#include "game/Templates/HudTemplate.h"
#include "game/Templates/PlayerTemplate.h"
#include "game/UI/Timer.h"

namespace game {

namespace {

// T appears only in the return type, so each call has to name it, and the name must belong to an
// asset of that type.
template <class T>
T* A(const char* name) {
    return engine::AssetRegistry::Get().Find<T>(name);
}

// Makes one new object per call and uses the channel name twice: "OnDashUsed" gives an object
// called "Listener OnDashUsed" and looks up the GameEvent asset "OnDashUsed". It suits only
// channels without a payload, as the response takes no argument.
void Listen(const char* channel, std::function<void()> response) {
    auto* go = engine::GameObject::Create(std::string("Listener ") + channel);
    auto* l = go->AddComponent<GameEventListener>();
    l->Event = A<GameEvent>(channel);
    l->Response = std::move(response);
}

}  // namespace

// The rig and the player are built separately, and Link joins them once both exist. The components
// fetched here are used without a null check, so the template must have put Player, PlayerHealth,
// PlayerAbilities and PlayerAttack on the player object itself, and a PlayerCamera in the rig.
Player* AddPlayerToScene() {
    auto* rig = engine::GameObject::Create(PlayerTemplate::CameraRigName);
    PlayerTemplate::BuildCameraRig(*rig);
    auto* playerObject = engine::GameObject::Create(PlayerTemplate::PlayerName);
    PlayerTemplate::BuildPlayer(*playerObject);
    auto* player = playerObject->GetComponent<Player>();
    auto* camera = rig->GetComponentInChildren<PlayerCamera>(true);
    PlayerTemplate::Link(*player, *camera);
    auto* health = playerObject->GetComponent<PlayerHealth>();

    Listen("OnPlayerHealthChanged", [health] { health->OnHealthChange(); });
    // Wired by hand because this event carries data. The object's name differs from the asset's:
    // the channel looked up is "OnBonusHealth".
    auto* bonusObject = engine::GameObject::Create("Listener OnAddBonusHealth");
    auto* bonus = bonusObject->AddComponent<BonusHealthGameEventListener>();
    bonus->Event = A<BonusHealthGameEvent>("OnBonusHealth");
    bonus->Response = [health](std::shared_ptr<BonusHealthData> d) { health->OnAddBonusHealth(std::move(d)); };

    auto* abilities = playerObject->GetComponent<PlayerAbilities>();
    Listen("OnDashUsed", [abilities] { abilities->UseDashAbility(); });
    Listen("OnEnergiseUsed", [abilities] { abilities->UseEnergiseAbility(); });
    Listen("OnBlastUsed", [abilities] { abilities->UseBlastAbility(); });
    auto* attack = playerObject->GetComponent<PlayerAttack>();
    auto* impactObject = engine::GameObject::Create("Listener OnTargetImpact");
    auto* impact = impactObject->AddComponent<EnemyGameEventListener>();
    impact->Event = A<EnemyGameEvent>("OnTargetImpact");
    impact->Response = [attack](Enemy* e) { attack->OnTargetImpact(e); };

    engine::GameObject::Create("Timed Boosts")->AddComponent<TemporaryMultiplierManager>();
    PowerRocks::InstallTileHook();
    Listen("OnCrystalGhostStart", [player] { player->EnterGhostMode(); });
    Listen("OnCrystalGhostEnd", [player] { player->ExitGhostMode(); });
    auto* teleportObject = engine::GameObject::Create("Listener TeleportPlayer");
    auto* teleport = teleportObject->AddComponent<Vector3GameEventListener>();
    teleport->Event = A<Vector3Event>("TeleportPlayer");
    teleport->Response = [player](engine::Vector3 to) { player->Teleport(to); };

    return player;
}

void BuildPlayerTestFloorScene() {
    // A manager that already exists is kept, and a new one is made only when there is none.
    if (!InputManager::Instance()) InputManager::CreateDefault(engine::GameObject::Create("InputManager"));
    if (!AudioManager::Instance()) AudioManager::CreateDefault(engine::GameObject::Create("AudioManager"));

    PlayerTestFloor::BuildFloor(PlayerTestFloor::DefaultRows(), A<TileScriptableObject>("Tile TestRock"),
                                A<TileScriptableObject>("Tile TestTarget"));

    Player* player = AddPlayerToScene();
    // The HUD without its countdown: hearts, coins and the ability keys.
    HudTemplate::Hud hud = HudTemplate::AddToCaveScene();
    hud.timer->disable = true;
    // The flag is cleared before OnGameOver is invoked, so its handlers already see the game as
    // not running. Only static state is touched, hence the empty capture.
    Listen("PlayerGameEnd", [] {
        engine::Log::Info("The player is out of hearts");
        GameManager::Ingame = false;
        GameManager::OnGameOver.Invoke();
    });

    auto* floor = engine::GameObject::Create("Test Floor")->AddComponent<PlayerTestFloor>();
    floor->player = player;
}

}  // namespace game
