/*
 * Builds the player's object tree and the camera rig, and registers both as named templates. Small
 * helpers turn names into assets, layers into masks and input names into button components.
 * Components that ask for the same asset name share one object, which is how movement, health,
 * abilities and the hub all see one "SpeedMultiplier". BuildPlayer goes from inputs and sprites to
 * the components that use them. Link comes afterwards, once a player and a camera both exist.
 */
#include "game/Templates/PlayerTemplate.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Input/InputMovementFree.h"
#include "game/Input/InputPressed.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerAbilities.h"
#include "game/Player/PlayerAnimator.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/PlayerCamera.h"
#include "game/Player/PlayerHealth.h"
#include "game/Player/PlayerInteract.h"
#include "game/Player/PlayerMovement.h"
#include "game/Settings/GameSettings.h"
#include "game/Skills/SkillSO.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"
#include "game/Enemy/Projectile.h"
#include "game/Events/BonusHealthGameEvent.h"
#include "game/Events/GameEvent.h"
#include "game/Events/IntEvent.h"
#include "game/Templates/CreatureTemplates.h"

namespace game {

using engine::GameObject;
using engine::LayerMask;
using engine::Layers::Destructible;
using engine::Layers::Enemy;
using engine::Layers::Environment;
using engine::Layers::Walls;

namespace {

// Finds an asset by type and name. A miss is logged with the name and returned as null, so
// building goes on and the field that asked stays null.
template <class T>
T* A(const char* name) {
    T* asset = engine::AssetRegistry::Get().Find<T>(name);
    if (!asset) engine::Log::Error(std::string("The player template misses the asset '") + name + "'");
    return asset;
}

// Sets one bit per layer number: layers 3 and 5 would give 8 | 32 = 40. A repeated layer changes
// nothing, and an empty list gives 0.
int Mask(std::initializer_list<int> layers) {
    int m = 0;
    for (int l : layers) m |= 1 << l;
    return m;
}

// Adds a new component on every call. The player root ends up with several of the same type, so
// callers must keep the returned pointer; a lookup by type could not tell them apart.
InputPressed* Button(GameObject& root, const char* input, const char* cooldown, float cooldownMax) {
    auto* b = root.AddComponent<InputPressed>();
    b->inputActive = A<BoolVariable>(input);
    b->inputCooldown = A<FloatVariable>(cooldown);
    b->inputCooldownMax = cooldownMax;
    return b;
}

// Keeps the order of the names. A missing animation leaves a null entry instead of being dropped,
// so the positions of the others do not shift.
std::vector<engine::SpriteAnimation*> Animations(std::initializer_list<const char*> names) {
    std::vector<engine::SpriteAnimation*> out;
    for (const char* n : names) out.push_back(A<engine::SpriteAnimation>(n));
    return out;
}

}  // namespace

namespace {
// Starts from the creatures' shot and then overrides it, so the shared build has to run first: it
// supplies the Projectile that is changed here. Other changes to the creatures' shot carry over to
// the player's.
void BuildBlastShot(GameObject& root, bool piercing) {
    CreatureTemplates::Shot().build(root);
    auto* shot = root.GetComponent<Projectile>();
    // The player's shot bursts where it lands; it never hurts the player.
    shot->targetLayers = engine::LayerMask(0);
    shot->impactDamage = false;
    shot->onDamagePlayer = nullptr;
    shot->piercing = piercing;
    if (shot->spriteRenderer) shot->spriteRenderer->sprite = engine::Sprite(piercing ? "circle:#ff7020" : "circle:#ffb040");
}
}  // namespace

// Both templates are function statics, so their addresses stay valid and BuildPlayer can store
// pointers to them. Each needs its own lambda because `piercing` only picks between them and is
// not passed to the build.
const engine::Template& PlayerTemplate::BlastShot(bool piercing) {
    static const engine::Template single{"PlayerBlastShot", [](GameObject& root) { BuildBlastShot(root, false); }};
    static const engine::Template pierce{"PlayerBlastShotPiercing", [](GameObject& root) { BuildBlastShot(root, true); }};
    return piercing ? pierce : single;
}

// The order matters: inputs, controller and sprites are created first because the later components
// are given direct pointers to them.
void PlayerTemplate::BuildPlayer(GameObject& root) {
    root.layer = engine::Layers::Player;
    root.tag = "Player";
    auto* controller = root.AddComponent<engine::CharacterController>();
    controller->radius = 0.3f;
    controller->height = 2;
    auto* moveInput = root.AddComponent<InputMovementFree>();
    moveInput->moveInput = A<Vector3Variable>("MoveInput");
    moveInput->gameSettings = A<GameSettings>("PlayerSettings");

    auto* attackInput = Button(root, "AttackInput", "AttackCooldown", 0.1f);
    auto* mineInput = Button(root, "MineInput", "MineCooldown", 0.5f);
    // Mining and using share the one "Mine" control.
    auto* interactInput = Button(root, "MineInput", "InteractCooldown", 0.5f);

    auto* body = GameObject::Create("Body", root.transform());
    auto* sprite = body->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite("Player");
    sprite->sortingOrder = 10;
    // This one material is later handed to health and abilities as well, so a change any of them
    // makes to it shows on the same body sprite.
    sprite->sharedMaterial = engine::Material::Create("Sprite", "PlayerSprite");
    auto* bodyAnim = body->AddComponent<engine::SpriteAnimator>();
    bodyAnim->animations = Animations({"Player/Idle", "Player/Walk", "Player/Attack", "Player/Mine"});
    // The tool is a child of the body and follows its transform, whereas the slash below hangs
    // from the root and does not.
    auto* toolObject = GameObject::Create("Tool", body->transform());
    toolObject->transform()->localPosition = {0.35f, 0.05f, 0};
    auto* toolSprite = toolObject->AddComponent<engine::SpriteRenderer>();
    toolSprite->sprite = engine::Sprite("Sword");
    toolSprite->size = {0.6f, 0.6f};
    // One above the body's 10, so the tool is drawn in front of it.
    toolSprite->sortingOrder = 11;
    // The tool has its own material, which PlayerInteract receives below; changing it leaves the
    // body's look alone.
    toolSprite->sharedMaterial = engine::Material::Create("Sprite", "PlayerTool");
    auto* toolAnim = toolObject->AddComponent<engine::SpriteAnimator>();
    toolAnim->animations = Animations({"Player/SwordDefault", "Player/PickaxeDefault"});
    // The tool shows its plain sword sprite until something starts one of its animations.
    toolAnim->playOnStart = false;
    auto* slash = GameObject::Create("SwordSlash", root.transform());
    auto* animator = body->AddComponent<PlayerAnimator>();
    animator->spriteAnimator = bodyAnim;
    animator->toolAnimator = toolAnim;
    animator->swordSlashRoot = slash->transform();

    auto* movement = root.AddComponent<PlayerMovement>();
    movement->controller = controller;
    movement->inputMovement = moveInput;
    movement->moveSpeed = A<StatSO>("SpeedStat");
    movement->speedMultiplier = A<FloatVariable>("SpeedMultiplier");
    movement->speedPercentage = A<FloatVariable>("SpeedPercentage");
    movement->movingSounds = A<AudioEventSO>("PlayerFootsteps");

    auto* attack = root.AddComponent<PlayerAttack>();
    attack->input = attackInput;
    // Walls are left out here and passed as the obstacle mask instead, so a wall is treated as
    // something in the way and not as a target.
    attack->targetMask = Mask({Enemy, Destructible, Environment});
    attack->obstacleMask = Mask({Walls});
    attack->damageMultiplier = A<FloatVariable>("DamageMultiplier");
    attack->swordDamage = A<StatSO>("SwordDamageStat");
    attack->swordSpeed = A<StatSO>("SwordSpeedStat");
    attack->swordRange = A<StatSO>("SwordRangeStat");
    attack->swordScalerBonus = A<FloatVariable>("SwordScalerBonus");

    auto* interact = root.AddComponent<PlayerInteract>();
    interact->inputMine = mineInput;
    interact->inputInteract = interactInput;
    interact->toolMaterial = toolSprite->sharedMaterial;
    // Unlike the attack's mask this has no Enemy layer, so the pickaxe and the use action do not
    // pick out creatures.
    interact->interactMask = Mask({Environment, Destructible});
    interact->blockMask = Mask({Walls});
    interact->damageMultiplier = A<FloatVariable>("DamageMultiplier");
    interact->pickaxeDamage = A<StatSO>("PickaxeDamageStat");
    interact->pickaxeRange = A<StatSO>("PickaxeRangeStat");
    interact->pickaxeSpeed = A<StatSO>("PickaxeSpeedStat");
    interact->criticalStrikeSkill = A<SkillSO>("Skill criticalStrike");
    interact->criticalSkillCount = A<IntVariable>("CriticalSkillCount");
    interact->miningManiacBonus = A<FloatVariable>("MiningManiacBonus");

    auto* health = root.AddComponent<PlayerHealth>();
    health->health = A<IntVariable>("PlayerHealth");
    health->bonusHealth = A<IntVariable>("BonusHealth");
    health->maxHealth = A<StatSO>("MaxHealthStat");
    health->gameEnd = A<GameEvent>("PlayerGameEnd");
    health->onRevive = A<GameEvent>("PlayerRevive");
    health->revivePotion = A<PotionSO>("RevivePotion");
    health->adrenalineRushSkill = A<SkillSO>("Skill adrenalineRush");
    // These are the same two variables that movement and attack read, so a value written here
    // takes effect there without a direct link between the components.
    health->speedMultiplier = A<FloatVariable>("SpeedMultiplier");
    health->damageMultiplier = A<FloatVariable>("DamageMultiplier");
    health->playerMaterial = sprite->sharedMaterial;
    health->explosiveRageSkill = A<SkillSO>("Skill explosiveRage");
    health->onExplosiveRage = A<GameEvent>("OnExplosiveRage");
    health->deathCount = A<IntVariable>("TotalDeathCount");
    health->damageSound = A<AudioEventSO>("PlayerDamageSound");
    health->adrenalineRushSound = A<AudioEventSO>("PlayerAdrenalineRush");
    health->heartbeatSound = A<AudioEventSO>("PlayerHeartbeat");
    health->isAdrenalineRush = A<BoolVariable>("IsAdrenalineRush");
    health->lowHealthStart = A<GameEvent>("LowHealthStart");
    health->lowHealthStop = A<GameEvent>("LowHealthStop");
    health->hasPlayerTakenDamage = A<BoolVariable>("HasPlayerTakenDamage");

    auto* abilities = root.AddComponent<PlayerAbilities>();
    abilities->autoPickupItems = A<BoolVariable>("AutoPickupItems");
    abilities->generateHeatEvent = A<IntEvent>("GenerateHeat");
    abilities->totalAbilityCount = A<IntVariable>("TotalAbilityCount");
    // The field names differ, but these are again the shared "SpeedMultiplier" and
    // "DamageMultiplier". A change made by an ability and one made by health land in the same
    // variable.
    abilities->playerSpeed = A<FloatVariable>("SpeedMultiplier");
    abilities->playerDamage = A<FloatVariable>("DamageMultiplier");
    abilities->playerImpactDamage = A<BoolVariable>("TargetImpactDamage");
    abilities->isPlayerGhost = A<BoolVariable>("IsPlayerGhost");
    abilities->dashAbility = A<AbilitySO>("Ability Dash");
    abilities->dashDamage = A<StatSO>("DashDamageStat");
    abilities->dashPower = A<StatSO>("DashPowerStat");
    abilities->basePlayerMaterial = sprite->sharedMaterial;
    abilities->energiseAbility = A<AbilitySO>("Ability Energise");
    abilities->energiseDuration = A<StatSO>("EnergiseDurationStat");
    abilities->energiseMultiplier = A<StatSO>("EnergiseMultiplierStat");
    // Both this and basePlayerMaterial point to the body's one material, not to copies of it.
    abilities->defaultMaterial = sprite->sharedMaterial;
    abilities->onAddBonusHealth = A<BonusHealthGameEvent>("OnBonusHealth");
    // Only indices 1 and 2 get a glow here; index 0 keeps whatever its material field starts with.
    // The material names count from one, so index 1 becomes "PlayerEnergised2".
    for (int level = 1; level < 3; ++level) {
        // Cloned so that the tint below does not recolour the body's normal material.
        auto glow = sprite->sharedMaterial->Clone();
        glow->name = level == 1 ? "PlayerEnergised2" : "PlayerEnergised3";
        glow->SetMainColor(level == 1 ? engine::Color{1, 0.95f, 0.6f, 1} : engine::Color{1, 0.75f, 0.35f, 1});
        abilities->energise[level].material = glow;
    }
    abilities->blastAbility = A<AbilitySO>("Ability Blast");
    abilities->blastDamage = A<StatSO>("BlastDamageStat");
    abilities->blastSize = A<StatSO>("BlastSizeStat");
    abilities->playerSpeedPercentage = A<FloatVariable>("SpeedPercentage");
    abilities->disableButtons = A<BoolVariable>("DisableAbilityButtons");
    // The first two blast levels fire projectiles. The third uses the beam object built below, so
    // it gets no projectile here.
    abilities->blast[0].projectile = &BlastShot(false);
    abilities->blast[1].projectile = &BlastShot(true);
    // The projectile mask includes Walls and the beam mask does not, so shots can collide with
    // walls while the beam's mask passes over them.
    abilities->blastProjectileCollisionMask = Mask({Enemy, Destructible, Environment, Walls});
    abilities->blast3BeamMask = Mask({Enemy, Destructible, Environment});
    auto* beam = GameObject::Create("BlastBeam", root.transform());
    auto* beamLook = beam->AddComponent<engine::MeshRenderer>();
    beamLook->size = {0.6f, abilities->blast3BeamLength};
    // The beam is moved forward by half its length so that its near end, not its middle, sits at
    // the player. A length of 8 would put the centre at z = 4 and the beam from 0 to 8.
    beam->transform()->localPosition = {0, 0, abilities->blast3BeamLength / 2};
    beamLook->sharedMaterial = engine::Material::Create("Sprite", "BlastBeam");
    beamLook->sharedMaterial->SetMainColor({1, 0.8f, 0.3f, 0.8f});
    abilities->blast3BeamOrigin = beam;

    // The ability keys belong to the HUD's ability buttons (HudTemplate).

    // The hub last: it finds its siblings at creation.
    auto* player = root.AddComponent<Player>();
    // The hub gets the body's renderer directly, while the values below are the same shared assets
    // the other components hold.
    player->PlayerSprite = sprite;
    player->attackSound = A<AudioEventSO>("PlayerAttackSound");
    player->attackImpactSound = A<AudioEventSO>("PlayerAttackImpactSound");
    player->mineSound = A<AudioEventSO>("PlayerMineSound");
    player->mineImpactSound = A<AudioEventSO>("PlayerMineImpactSound");
    player->stunLength = 0.25f;
    player->collisionLayerMask = Mask({Walls, Environment});
    player->startPosition = A<Vector3Variable>("StartPosition");
    player->playerPosition = A<Vector3Variable>("PlayerPosition");
    player->canMove = A<BoolVariable>("CanPlayerMove");
    player->isPlayerGhost = A<BoolVariable>("IsPlayerGhost");
    player->speedPercentage = A<FloatVariable>("SpeedPercentage");
    player->speedMultiplier = A<FloatVariable>("SpeedMultiplier");
    player->damageMultiplier = A<FloatVariable>("DamageMultiplier");
    player->resistance = A<StatSO>("ResistanceStat");
    player->scaredyCatSkill1 = A<SkillSO>("Skill scaredyCat1");
    player->scaredyCatSkill2 = A<SkillSO>("Skill scaredyCat2");
    player->scaredyCatSkill3 = A<SkillSO>("Skill scaredyCat3");
}

// The root carries the real camera and its brain, and a child carries the follow camera.
// PlayerCamera must sit on that child too, because Link looks for the FollowCamera on
// PlayerCamera's own object.
void PlayerTemplate::BuildCameraRig(GameObject& root) {
    auto* cam = root.AddComponent<engine::Camera>();
    root.tag = "MainCamera";
    root.AddComponent<engine::CameraBrain>();
    cam->fieldOfView = 60;
    auto* virtualObject = GameObject::Create("Follow Camera", root.transform());
    auto* follow = virtualObject->AddComponent<engine::FollowCamera>();
    // 10 up and 7.5 back puts the camera 12.5 units from the player, looking down at about 53
    // degrees when it faces the player.
    follow->followOffset = {0, 10, -7.5f};
    follow->damping = {0.2f, 0.2f, 0.2f};
    auto* pc = virtualObject->AddComponent<PlayerCamera>();
    pc->settings = A<GameSettings>("PlayerSettings");
    // The zoom button is added to the follow camera's object rather than the player, with a
    // cooldown of zero.
    auto* zoom = Button(*virtualObject, "ZoomInput", "ZoomCooldown", 0);
    pc->extendInput = zoom;
}

// Takes instances that are already built. The player gets its camera even if no FollowCamera is
// found; in that case only the follow and look-at targets are skipped.
void PlayerTemplate::Link(Player& player, PlayerCamera& camera) {
    player.playerCamera = &camera;
    player.followCamera = camera.GetComponent<engine::FollowCamera>();
    if (player.followCamera) {
        player.followCamera->follow = player.transform();
        player.followCamera->lookAt = player.transform();
    }
}

// Scene code finds these two by their name constants. The blast shots are not registered, since
// the abilities hold pointers to them.
void PlayerTemplate::Register() {
    TemplateRegistry::Register({PlayerName, [](GameObject& root) { BuildPlayer(root); }});
    TemplateRegistry::Register({CameraRigName, [](GameObject& root) { BuildCameraRig(root); }});
}

}  // namespace game
