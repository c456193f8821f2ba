#pragma once
// The camp's area machine: the campfire (Main) and the four stations. A change
// of area switches the camera, plays the arrival sound, closes the old area's
// screen and opens the new one. Every visit starts at Main.
#include <array>
#include <functional>
#include <map>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace game {

class AudioEventSO;
class CampCameras;
class CampUI;

class CampController : public engine::Behaviour {
public:
    enum class CampAreas { Main = 0, Blacksmith = 1, Market = 2, WitchHut = 3, Cave = 4 };

    engine::Handle<CampUI> campfire, market, blacksmith, witchHut, levelSelect;
    std::vector<engine::Handle<engine::CanvasGroup>> signCanvases;
    std::vector<engine::Handle<engine::CanvasGroup>> signCanvases2;
    engine::Handle<engine::GameObject> firstSelectedSign;
    const AudioEventSO* marketSound = nullptr;
    const AudioEventSO* blacksmithSound = nullptr;
    const AudioEventSO* witchHutSound = nullptr;
    const AudioEventSO* portalSound = nullptr;
    const AudioEventSO* campfireSound = nullptr;
    engine::Handle<CampCameras> campCameras;
    // Configured response after every change of area (the camp character
    // walks there).
    std::function<void(CampAreas)> onAreaChanged;

    void ChangeState(CampAreas newArea);
    void ChangeStateMain() { ChangeState(CampAreas::Main); }
    void ChangeStateBlacksmith() { ChangeState(CampAreas::Blacksmith); }
    void ChangeStateMarket() { ChangeState(CampAreas::Market); }
    void ChangeStateWitchHut() { ChangeState(CampAreas::WitchHut); }
    void ChangeStateCave() { ChangeState(CampAreas::Cave); }
    void EnableCanvases() { SetCanvases(signCanvases2, true); }
    void DisableCanvases() { SetCanvases(signCanvases2, false); }
    void SetSelectedSign();
    void PlaySound(CampAreas area);
    CampUI* GetUI(CampAreas area) const;
    CampAreas CurrentArea() const { return currentArea; }

    void Awake() override;

private:
    static void SetCanvases(std::vector<engine::Handle<engine::CanvasGroup>>& groups, bool on);
    CampAreas currentArea = CampAreas::Main;
    std::map<CampAreas, engine::Handle<CampUI>> UIs;
};

}  // namespace game
