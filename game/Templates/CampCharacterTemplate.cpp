/*
 * Builds the camp's walking character and the decor round the fire by creating objects, adding
 * components and filling in their fields. Build stacks a sprite on a bob transform on a root,
 * gives the root the spline follower and the controller, and has Walk fill one data block per
 * station with a path and its mirror. BuildDecor places props, shaking and pulsing loops and bugs,
 * and needs the Campfire object to stand under the same world already, or the fire gets no shake.
 * Both open a DeferAwakeScope before creating anything, because components are added first and
 * wired afterwards.
 */
#include "game/Templates/CampCharacterTemplate.h"

#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Spline.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Camp/BugMovement.h"
#include "game/Camp/CampCharacterController.h"
#include "game/Camp/DecoManager.h"
#include "game/Camp/DecoSetter.h"
#include "game/Camp/ScaleLoop.h"
#include "game/Camp/ShakeLoop.h"
#include "game/Camp/ShopkeeperWorkItem.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/UI/ButtonResponse.h"
#include "game/Templates/WorldSprite.h"
#include "game/UI/UIFactory.h"

namespace game {

namespace {
using engine::GameObject;
using engine::Vector3;

// The result can be null when the registry has no such asset, which is why the tickle loop in
// Build tests it before storing.
template <class T>
T* A(const std::string& name) {
    return engine::AssetRegistry::Get().Find<T>(name);
}

// The knots come by value and are moved into the spline, so a caller can pass a braced list. The
// container lives on its own object under the parent.
engine::SplineContainer* Path(const std::string& name, engine::Transform* parent, std::vector<Vector3> knots) {
    auto* c = GameObject::Create(name, parent)->AddComponent<engine::SplineContainer>();
    c->spline = engine::Spline(std::move(knots));
    return c;
}

// A walk from the fire to `to` with a gentle bend, and the same walk back.
void Walk(CampCharacterData& data, engine::Transform* parent, const std::string& name, Vector3 to, float bend) {
    Vector3 from{CampCharacterTemplate::kFireX, 0, CampCharacterTemplate::kFireZ};
    // The bend shifts the halfway knot along z only. For the blacksmith, (1.8, -0.6) to (-5.2,
    // 2.2) has its middle at (-1.7, 0.8), and a bend of -1.2 moves that to (-1.7, -0.4).
    Vector3 mid = (from + to) * 0.5f + Vector3{0, 0, bend};
    data.splineContainer = Path("Path_" + name, parent, {from, mid, to});
    // Reuses the same middle knot in reverse order, so the way back follows the curve of the way
    // out.
    data.reversedSplineContainer = Path("PathBack_" + name, parent, {to, mid, from});
    data.splineSpeed = 3;
    data.startDelay = 0.35f;
    data.spriteSwitchDelay = 0.2f;
    data.idleAnimation = A<engine::SpriteAnimation>("Anim CampWalk");
    // Flipped when the station lies left of the fire: -5.2 < 1.8 gives true for the blacksmith and
    // the witch's hut, 5.2 gives false for the market.
    data.idleFlipX = to.x < from.x;
}

GameObject* Prop(const std::string& name, engine::Transform* parent, Vector3 at, const std::string& sprite,
                 engine::Vector2 size, int order = 1) {
    return WorldSprite::Create(name, parent, at, sprite, size, order);
}
}  // namespace

CampCharacterController* CampCharacterTemplate::Build(engine::Transform* world, DialogueGameEvent* dialogue) {
    engine::DeferAwakeScope defer;
    GameObject* root = GameObject::Create("Character", world);
    root->transform()->SetPosition({kFireX, 0, kFireZ});
    // Root, bob and sprite are separate transforms so that a bobbing offset can be added to the
    // sprite without disturbing the root, which carries the follower.
    GameObject* bob = GameObject::Create("Bob", root->transform());
    GameObject* body = Prop("CharacterSprite", bob->transform(), {kFireX, 0, kFireZ}, "circle:#f0c090:#7a4a2a",
                            {1.1f, 1.1f}, 3);
    auto* animator = body->AddComponent<engine::SpriteAnimator>();
    animator->playOnStart = false;
    // A child of the body sprite, so it moves along with it, and at order 4 against the body's 3
    // so that it draws in front.
    GameObject* held = Prop("WorkItem", body->transform(), {kFireX + 0.45f, 0.1f, kFireZ - 0.2f}, "", {0.5f, 0.5f}, 4);
    auto* item = held->AddComponent<ShopkeeperWorkItem>();
    item->spriteRenderer = held->GetComponent<engine::SpriteRenderer>();

    auto* follower = root->AddComponent<engine::SplineFollower>();
    auto* c = root->AddComponent<CampCharacterController>();
    c->splineAnimator = follower;
    c->sprite = animator;
    c->spriteRenderer = body->GetComponent<engine::SpriteRenderer>();
    c->spriteTransform = body->transform();
    c->bobTransform = bob->transform();
    c->shopkeeperItemAnimation = item;
    c->footstepSounds = A<AudioEventSO>("CampFootsteps");
    c->triggerDialogue = dialogue;
    // Lines that are not found are skipped, so the list never holds null but may be shorter than
    // three, or empty.
    for (const char* n : {"Dialogue Tickle1", "Dialogue Tickle2", "Dialogue Tickle3"})
        if (auto* d = A<DialogueSO>(n)) c->tickleDialogue.push_back(d);

    // The paths hang from the world and not from the character; as its children they would be
    // carried along while it walks them.
    GameObject* paths = GameObject::Create("CharacterPaths", world);
    // The fire's own data gets no splines here: the way back to the fire is the reversed path in
    // the data of the station being left.
    c->mainData.idleAnimation = A<engine::SpriteAnimation>("Anim CampWalk");
    c->mainData.workAnimation = A<engine::SpriteAnimation>("Anim CampRest");
    // Walk fills what the stations share; the work animation and grunts follow by hand. The end
    // points stop short of the buildings, here (-5.2, 2.2) before a smithy standing at (-7, 3).
    Walk(c->blacksmithData, paths->transform(), "Blacksmith", {-5.2f, 0, 2.2f}, -1.2f);
    c->blacksmithData.workAnimation = A<engine::SpriteAnimation>("Anim CampHammer");
    c->blacksmithData.gruntSounds = A<AudioEventSO>("GruntSmith");
    Walk(c->shopkeeperData, paths->transform(), "Market", {5.2f, 0, 2.2f}, 1.0f);
    c->shopkeeperData.workAnimation = A<engine::SpriteAnimation>("Anim CampTrade");
    c->shopkeeperData.gruntSounds = A<AudioEventSO>("GruntKeeper");
    c->shopkeeperData.isShopkeeper = true;
    Walk(c->witchData, paths->transform(), "WitchHut", {-5.2f, 0, -3.0f}, 1.0f);
    c->witchData.workAnimation = A<engine::SpriteAnimation>("Anim CampBrew");
    c->witchData.gruntSounds = A<AudioEventSO>("GruntWitch");
    c->witchData.workFlipX = true;

    // Clicked (tickled) through a small canvas riding on the character.
    engine::Canvas* canvas = UIFactory::ScreenCanvas("CharacterCanvas", 41, body->transform());
    // ScreenCanvas makes a screen canvas, so the mode is changed before the canvas is placed at
    // the fire in world coordinates.
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas->transform()->SetPosition({kFireX, 0.2f, kFireZ});
    canvas->GetComponent<engine::RectTransform>()->sizeDelta = {110, 110};
    // An alpha of 0.01 leaves the face practically invisible while it still serves as the button's
    // graphic.
    engine::Image* face = UIFactory::Image("Tickle", canvas->transform(), {0, 0}, {110, 110}, {1, 1, 1, 0.01f});
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    engine::Handle<CampCharacterController> h(c);
    ButtonResponse::On(button, [h] { if (h) h->OnClick(); });
    return c;
}

void CampCharacterTemplate::BuildDecor(engine::Transform* world) {
    engine::DeferAwakeScope defer;
    GameObject* decor = GameObject::Create("Decor", world);
    auto* manager = decor->AddComponent<DecoManager>();
    manager->center = {0, 0, 0};
    // Trees and rocks around the clearing, turned to face the fire.
    const Vector3 spots[] = {{-11, 0, 7}, {-3, 0, 8}, {4, 0, 8.5f}, {11, 0, 7}, {-12, 0, -1}, {12, 0, 0},
                             {-10, 0, -8}, {0, 0, -8.5f}, {10, 0, -8}};
    int i = 0;
    for (const Vector3& at : spots) {
        // Each third prop is a rock: indices 2, 5 and 8 become hexagons, the other six are trees.
        bool tree = i % 3 != 2;
        GameObject* prop = Prop("Deco" + std::to_string(i), decor->transform(), at,
                                tree ? "triangle:#3a7a3a:#1a3a1a" : "hexagon:#7a7a7a:#3a3a3a",
                                tree ? engine::Vector2{2.2f, 2.6f} : engine::Vector2{1.4f, 1.1f}, 0);
        prop->AddComponent<DecoSetter>();
        ++i;
    }
    // Called after the loop, when the props it has to turn are in place.
    manager->FaceCenter();

    // The fire flickers; a mushroom by the hut pulses.
    if (engine::Transform* fireT = world->Find("Campfire")) {
        GameObject* fire = fireT->gameObject();
        auto* shake = fire->AddComponent<ShakeLoop>();
        shake->fire = fire->transform();
        shake->strength = {0.12f, 0.2f, 0.12f};
        shake->frequency = 10;
    }
    GameObject* shroom = Prop("Mushroom", decor->transform(), {-8.6f, 0, -2.2f}, "drop:#d04a6a:#5a1a2a", {0.7f, 0.8f});
    auto* pulse = shroom->AddComponent<ScaleLoop>();
    pulse->model = shroom->transform();
    pulse->scale = {0.15f, 0.15f, 0.15f};
    pulse->frequency = 2;

    // Two bugs pacing in the grass.
    struct Bug {
        Vector3 at, offset;
        float speed, delay;
    } bugs[] = {{{-3, 0, -5}, {2.5f, 0, 0}, 0.8f, 1.2f}, {{4, 0, 5.5f}, {-2, 0, 0.5f}, 0.6f, 0.8f}};
    int b = 0;
    for (const Bug& bug : bugs) {
        // Order 2 draws the bugs over the trees and rocks at 0 and the mushroom at Prop's default
        // of 1.
        GameObject* go = Prop("Bug" + std::to_string(b++), decor->transform(), bug.at, "circle:#2a2a2a:#101010", {0.3f, 0.25f}, 2);
        auto* m = go->AddComponent<BugMovement>();
        m->offset = bug.offset;
        m->speed = bug.speed;
        m->delay = bug.delay;
    }
}

}  // namespace game
