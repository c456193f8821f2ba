#pragma once
// A list button for one unlockable: its icon, name and level, and the
// selected look the station's displayer gives it.
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Interfaces/IUnlockable.h"

namespace engine {
class CanvasGroup;
class Image;
class Material;
class Text;
}  // namespace engine

namespace game {

class UnlockableButton : public engine::Behaviour, public IUnlockable {
public:
    engine::Handle<engine::Image> unlockableImage;
    engine::Handle<engine::Text> unlockableName;
    engine::Handle<engine::Text> unlockableProgress;  // stat rewards only
    std::shared_ptr<engine::Material> unselectedMaterial, selectedMaterial;
    float unselectedAlpha = 1;
    float selectedAlpha = 1;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    UnlockableSO* partUnlockable = nullptr;
    bool setOnAwake = false;

    UnlockableSO* GetUnlockable() const override { return partUnlockable; }
    void Refresh() override;
    virtual void SetSelected(bool value);

    void SetUnlockable(UnlockableSO* unlockable);
    void ManualSetUnlockable() { Refresh(); }
    void SetText();
    bool Selected() const { return selected; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription localeChanged;
    bool selected = false;
};

}  // namespace game
