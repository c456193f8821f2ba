#pragma once
// The developer's second key: shows and hides the build overlay and the
// console panel together.
#include "engine/input/InputAction.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace game {

class DeveloperOverlayToggle : public engine::Behaviour {
public:
    engine::InputAction* toggle = nullptr;
    engine::Handle<engine::GameObject> betaInfo;
    engine::Handle<engine::Canvas> consoleCanvas;
    bool shown = false;

    void OnEnable() override {
        if (toggle) toggle->Enable();
    }
    void OnDisable() override {
        if (toggle) toggle->Disable();
    }
    void Update() override {
        if (toggle && toggle->WasPressedThisFrame()) Show(!shown);
    }
    void Show(bool value) {
        shown = value;
        if (betaInfo) betaInfo->SetActive(value);
        if (consoleCanvas) consoleCanvas->SetEnabled(value);
    }
};

}  // namespace game
