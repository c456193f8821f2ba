/*
 * Resolves a localized sprite name and hands it to the subclass's Apply, at start and on a locale
 * change. Both paths go through Load, whose routine waits a frame before it reads the reference,
 * so the lookup uses the language selected by then.
 */
#include "game/Misc/LocalizedAssetSetter.h"

#include "engine/core/Log.h"

namespace game {

void LocalizedAssetSetter::OnEnable() {
    enabledSubscriptions += engine::Localization::Get().SelectedLocaleChanged.Subscribe(
        [this](const engine::LocaleInfo&) { Load(); });
}

void LocalizedAssetSetter::Start() { Load(); }

// A newer load replaces one still pending, so the last language wins.
void LocalizedAssetSetter::Load() {
    StopRoutine("Load");
    StartRoutine(LoadNextFrame(), "Load");
}

engine::Routine LocalizedAssetSetter::LoadNextFrame() {
    co_await engine::NextFrame{};
    const engine::LocalizedString& ref = Reference();
    auto& text = engine::Localization::Get();
    // HasKey is asked first so that an unknown key gives an empty name and takes the error path,
    // whatever Get would return for it.
    const std::string name = !ref.IsEmpty() && text.HasKey(ref.key) ? ref.Get() : std::string();
    if (name.empty()) {
        engine::Log::Error(LoadFailed);
        co_return;
    }
    Apply(name);
}

}  // namespace game
