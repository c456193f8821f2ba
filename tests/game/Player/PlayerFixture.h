/*
 * Loads the game content, builds the floor scene, steps one frame and hands tests the player and
 * its components as ready pointers. Content has to come first, since the scene and the helpers
 * look assets up by name. The static helpers read live values from the registry's variables, so a
 * test sees what the game has published and not a copy taken at set-up.
 */
#pragma once
// The player on the hand-made test floor, built by the real scene builder
// from the game's content.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/PlayerCamera.h"
#include "game/Player/PlayerHealth.h"
#include "game/Player/PlayerInteract.h"
#include "game/Player/PlayerMovement.h"
#include "game/Scenes/PlayerTestFloorScene.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"
#include "support/TestWorld.h"

namespace player_test {

using namespace engine;
using namespace game;

class PlayerFixture : public testing_support::TestWorld {
protected:
    void SetUp() override {
        LoadGameContent();
        if (auto* db = Asset<SkillsDatabase>("SkillsDatabase")) {
            // Done before the scene is built, so that skill states exist by the time the player's
            // components start.
            db->FillMissingStates();
            db->MakeInstance();
        }
        world().RegisterScene(PlayerTestFloorSceneName, [] { BuildPlayerTestFloorScene(); });
        world().LoadSceneNow(PlayerTestFloorSceneName);
        Step();
        player = world().FindObjectOfType<Player>();
        // Leaves this function at once if the scene has no player, before the lines below would
        // dereference null.
        ASSERT_NE(player, nullptr);
        health = player->playerHealth;
        movement = player->playerMovement;
        attack = player->playerAttack;
        interact = player->playerInteract;
    }

    // Finds by type and name together. The readers below use the result unchecked, so they need
    // names that the loaded content contains.
    template <class T>
    static T* Asset(const std::string& name) {
        return AssetRegistry::Get().Find<T>(name);
    }
    static int Hearts() { return Asset<IntVariable>("PlayerHealth")->value; }
    static int Bonus() { return Asset<IntVariable>("BonusHealth")->value; }
    static float Var(const char* name) { return Asset<FloatVariable>(name)->value; }
    static void Unlock(const char* skillId) { SkillsDatabase::UnlockSkill(skillId); }

    // Counts raises of a channel.
    int* Count(const char* channel) {
        auto* go = GameObject::Create(std::string("count ") + channel);
        go->SetActive(false);
        auto* l = go->AddComponent<GameEventListener>();
        l->Event = Asset<GameEvent>(channel);
        auto* counter = new int(0);
        counters.emplace_back(counter);
        l->Response = [counter] { ++*counter; };
        go->SetActive(true);
        return counter;
    }

    void PlaceAt(Vector3 p) { player->Teleport(p); }

    Player* player = nullptr;
    PlayerHealth* health = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerAttack* attack = nullptr;
    PlayerInteract* interact = nullptr;
    std::vector<std::unique_ptr<int>> counters;
};

}  // namespace player_test
