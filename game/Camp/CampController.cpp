/*
 * Moves the camp from one area to another. ChangeState does the whole switch in one call: it sets
 * the signs, camera and sound, closes the old screen, opens the new one and then tells the
 * listener. Screens are looked up in a map that Awake fills, so a switch made before Awake would
 * open no screen.
 */
#include "game/Camp/CampController.h"

#include "engine/ui/EventSystem.h"
#include "game/Audio/AudioManager.h"
#include "game/Camp/CampCameras.h"
#include "game/Camp/CampUI.h"

namespace game {

void CampController::Awake() {
    // The map holds copies of the handles, so a handle field assigned after Awake is not picked
    // up.
    UIs = {{CampAreas::Main, campfire},
           {CampAreas::Blacksmith, blacksmith},
           {CampAreas::Market, market},
           {CampAreas::WitchHut, witchHut},
           {CampAreas::Cave, levelSelect}};
}

void CampController::SetCanvases(std::vector<engine::Handle<engine::CanvasGroup>>& groups, bool on) {
    for (auto& g : groups)
        if (g) {
            g->interactable = on;
            g->blocksRaycasts = on;
        }
}

void CampController::ChangeState(CampAreas newArea) {
    // Asking for the area already open does nothing, so its sound and screen don't start again.
    if (newArea == currentArea) return;
    SetCanvases(signCanvases, newArea == CampAreas::Main);
    if (campCameras) campCameras->ChangeCamera(campCameras->GetCamera(newArea));
    PlaySound(newArea);
    if (CampUI* old = GetUI(currentArea)) old->Deactivate();
    if (CampUI* next = GetUI(newArea)) next->Activate();
    // Stored after the old screen has been looked up by currentArea, but before the listener runs,
    // so CurrentArea already gives the new area there.
    currentArea = newArea;
    if (onAreaChanged) onAreaChanged(newArea);
}

void CampController::SetSelectedSign() {
    if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(firstSelectedSign.Get());
}

void CampController::PlaySound(CampAreas area) {
    const AudioEventSO* sound = nullptr;
    switch (area) {
        case CampAreas::Main: sound = campfireSound; break;
        case CampAreas::Blacksmith: sound = blacksmithSound; break;
        case CampAreas::Market: sound = marketSound; break;
        case CampAreas::WitchHut: sound = witchHutSound; break;
        case CampAreas::Cave: sound = portalSound; break;
    }
    if (sound) AudioManager::PlayOneShot(sound);
}

CampUI* CampController::GetUI(CampAreas area) const {
    auto it = UIs.find(area);
    return it == UIs.end() ? nullptr : it->second.Get();
}

}  // namespace game
