#pragma once
// One virtual camera per camp area; the view follows the one switched on last.
#include <map>

#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "game/Camp/CampController.h"

namespace game {

class CampCameras : public engine::Behaviour {
public:
    engine::Handle<engine::FollowCamera> campfire, market, blacksmith, witchHut, cave;

    engine::FollowCamera* GetCamera(CampController::CampAreas area) const;
    void ChangeCamera(engine::FollowCamera* newCamera);
    engine::FollowCamera* Active() const { return active.Get(); }
    void Test();

    void Awake() override;

private:
    engine::Handle<engine::FollowCamera> active;
    std::map<CampController::CampAreas, engine::Handle<engine::FollowCamera>> cameras;
};

}  // namespace game
