/*
 * Looks up cameras by camp area and switches their objects on and off. Awake fills the map and
 * leaves only the Main area's camera on; ChangeCamera then tracks the one it switched on last.
 */
#include "game/Camp/CampCameras.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

void CampCameras::Awake() {
    using A = CampController::CampAreas;
    cameras = {{A::Main, campfire}, {A::Market, market}, {A::Blacksmith, blacksmith}, {A::WitchHut, witchHut}, {A::Cave, cave}};
    for (auto& [area, cam] : cameras)
        if (cam) cam->gameObject()->SetActive(area == A::Main);
}

engine::FollowCamera* CampCameras::GetCamera(CampController::CampAreas area) const {
    auto it = cameras.find(area);
    return it == cameras.end() ? nullptr : it->second.Get();
}

void CampCameras::ChangeCamera(engine::FollowCamera* newCamera) {
    if (newCamera) newCamera->gameObject()->SetActive(true);
    // Passing the current camera again leaves it on; passing null switches it off.
    if (active && active.Get() != newCamera) active->gameObject()->SetActive(false);
    active.Reset(newCamera);
}

void CampCameras::Test() { engine::Log::Info("test"); }

}  // namespace game
