/*
 * Ties each scene name to the function that builds it. RegisterGameScenes hands the world one
 * small lambda per scene, and nothing is built until such a lambda runs. GameSceneNames offers the
 * same names as a list, in the same order.
 */
#include "game/Scenes/GameScenes.h"

#include "engine/scene/World.h"
#include "game/Scenes/BootScene.h"
#include "game/Scenes/CampScene.h"
#include "game/Scenes/CaveScene.h"
#include "game/Scenes/EndingScene.h"
#include "game/Scenes/IntroOfficeScene.h"
#include "game/Scenes/IntroVoidScene.h"
#include "game/Scenes/CreatureTestFloor.h"
#include "game/Scenes/PlayerTestFloorScene.h"
#include "game/Scenes/TitleScene.h"

namespace game {

// The list is made on the first call and shared by later ones, so the returned reference stays
// valid. It is kept by hand: a scene added here needs a matching RegisterScene call at the same
// position.
const std::vector<std::string>& GameSceneNames() {
    static const std::vector<std::string> names = {BootSceneName, TitleSceneName, IntroVoidSceneName,
                                                  IntroOfficeSceneName, CampSceneName, CaveSceneName,
                                                  EndingSceneName, PlayerTestFloorSceneName,
                                                  CreatureTestFloor::SceneName};
    return names;
}

void RegisterGameScenes() {
    auto& world = engine::World::Get();
    world.RegisterScene(BootSceneName, [] { BootScene::Build(); });
    world.RegisterScene(TitleSceneName, [] { TitleScene::Build(); });
    world.RegisterScene(IntroVoidSceneName, [] { IntroVoidScene::Build(); });
    world.RegisterScene(IntroOfficeSceneName, [] { IntroOfficeScene::Build(); });
    world.RegisterScene(CampSceneName, [] { CampScene::Build(); });
    world.RegisterScene(CaveSceneName, [] { CaveScene::Build(); });
    world.RegisterScene(EndingSceneName, [] { EndingScene::Build(); });
    // A hand-made floor for trying the player out, after the game's own scenes.
    world.RegisterScene(PlayerTestFloorSceneName, [] { BuildPlayerTestFloorScene(); });
    // The two test floors come last, so the positions of the game's own scenes do not depend on
    // them.
    world.RegisterScene(CreatureTestFloor::SceneName, [] { CreatureTestFloor::Build(); });
}

}  // namespace game
