#include "game/Templates/SpecialRoomTemplates.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Variables/IntVariable.h"
#include "game/Generation/SpecialRooms/AmbushRoom.h"
#include "game/Generation/SpecialRooms/AmbushSpawner.h"
#include "game/Generation/SpecialRooms/BombObject.h"
#include "game/Generation/SpecialRooms/BombRoom.h"
#include "game/Generation/SpecialRooms/GemRoom.h"
#include "game/Generation/SpecialRooms/MemoryRoom.h"
#include "game/Generation/SpecialRooms/StealthGhost.h"
#include "game/Generation/SpecialRooms/StealthRoom.h"
#include "game/Generation/SpecialRooms/TutorialRoom.h"
#include "game/Templates/TemplateRegistry.h"

namespace game {

bool SpecialRoomTemplates::IsRoomTemplate(const std::string& name) {
    for (const char* n : {BombRoom, MemoryRoom, StealthRoom, AmbushRoom, GemRoom, FinalGemRoom, TutorialRoom})
        if (name == n) return true;
    return false;
}

namespace {
template <class T>
T* Asset(const char* name) {
    return engine::AssetRegistry::Get().Find<T>(name);
}

engine::SpriteRenderer* Sprite(engine::GameObject& go, const char* sprite, int order, float size = 1) {
    auto* r = go.AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite{sprite};
    r->sortingOrder = order;
    r->size = {size, size};
    return r;
}

// The bomb: its body is a destroyable tile of its own, reported on the bomb
// channel; the root carries none, so the rock takes the hits until it breaks.
void BuildBomb(engine::GameObject& root) {
    auto* bomb = root.AddComponent<BombObject>();
    bomb->rockTileData = Asset<TileScriptableObject>("Tile BombRock");
    bomb->totalBombCount = Asset<IntVariable>("TotalBombCount");
    bomb->tickingSound = Asset<AudioEventSO>("BombTicking");
    bomb->explodeSound = Asset<AudioEventSO>("BombExplode");
    bomb->failSound = Asset<AudioEventSO>("BombFail");
    engine::GameObject* body = engine::GameObject::Create("Body", root.transform());
    body->layer = engine::Layers::Environment;
    auto* box = body->AddComponent<engine::BoxCollider>();
    auto* renderer = Sprite(*body, "Bomb", 11, 0.8f);
    auto* tile = body->AddComponent<TileDestroyable>();
    tile->isOverwrite = true;
    tile->col = box;
    tile->meshRenderer = renderer;
    tile->model = body;
    tile->tileData = Asset<TileScriptableObject>("Tile Bomb");
    tile->tileDestroyedEvent = Asset<TileDestroyGameEvent>("OnBombDestroyed");
    bomb->bombObject = body;
    engine::GameObject* icon = engine::GameObject::Create("BombIcon", root.transform());
    icon->transform()->localPosition = {0, 0.6f, 0};
    bomb->bombIcon = Sprite(*icon, "BombIcon", 14, 0.5f);
    engine::GameObject* pick = engine::GameObject::Create("PickaxeIcon", root.transform());
    pick->transform()->localPosition = {0, 0.6f, 0};
    bomb->pickaxeIcon = Sprite(*pick, "PickaxeIcon", 14, 0.5f);
    pick->SetActive(false);
    engine::GameObject* fx = engine::GameObject::Create("Primed", root.transform());
    bomb->primedParticles = fx->AddComponent<engine::ParticleSystem>();
    engine::GameObject* fail = engine::GameObject::Create("Fail", root.transform());
    auto* failFx = fail->AddComponent<engine::ParticleSystem>();
    failFx->loop = false;
    failFx->playOnAwake = false;
    bomb->failParticles = failFx;
}

template <class T>
void Room(const char* name) {
    TemplateRegistry::Register(engine::Template{name, [](engine::GameObject& root) { root.AddComponent<T>(); }});
}
}  // namespace

void SpecialRoomTemplates::Register() {
    if (TemplateRegistry::Has(BombRoom)) return;
    Room<game::BombRoom>(BombRoom);
    Room<game::MemoryRoom>(MemoryRoom);
    Room<game::StealthRoom>(StealthRoom);
    Room<game::AmbushRoom>(AmbushRoom);
    Room<game::GemRoom>(GemRoom);
    Room<game::GemRoom>(FinalGemRoom);
    Room<game::TutorialRoom>(TutorialRoom);
    TemplateRegistry::Register(engine::Template{Bomb, &BuildBomb});
    Room<game::AmbushSpawner>(AmbushSpawner);
    Room<game::StealthGhost>(StealthGhost);
}

}  // namespace game
