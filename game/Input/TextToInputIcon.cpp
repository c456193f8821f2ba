/*
 * Builds a button prompt from scratch in UpdateText, which Start, re-enabling, a device change and
 * the icon refresh event all lead to. It settles the control scheme, then the action, its binding
 * and a sprite sheet, each step needing the one before. The outcome is a text with the sprite, the
 * message with its placeholder left in, or an empty text that the layout ignores.
 */
#include "game/Input/TextToInputIcon.h"

#include "engine/core/Log.h"
#include "game/Input/CompleteTextWithButtonPromptSprite.h"
#include "game/Input/InputManager.h"
#include "game/Input/UpdateInputIcons.h"

namespace game {

void TextToInputIcon::Awake() {
    if (!layoutElement) layoutElement = GetComponent<engine::LayoutElement>();
    if (!text) text = GetComponent<engine::Text>();
}

void TextToInputIcon::OnEnable() {
    enabledSubscriptions += InputManager::NewInputDevice().Subscribe([this] { UpdateText(); });
    enabledSubscriptions += UpdateInputIcons::OnUpdate().Subscribe([this] { UpdateText(); });
    // A prompt hidden while the device changed shows the new one when shown.
    if (HasStarted()) UpdateText();
}

std::string TextToInputIcon::GetMessage() const {
    if (!localizePrompt) return message;
    // The placeholder is passed as its own argument, so the localized text still carries it for
    // UpdateText to replace.
    return localizedMessage.Get({CompleteTextWithButtonPromptSprite::Placeholder});
}

void TextToInputIcon::SetText(const std::string& value) {
    if (text) text->SetText(value);
}

void TextToInputIcon::SetIgnored(bool ignored) {
    if (layoutElement) layoutElement->ignoreLayout = ignored;
}

void TextToInputIcon::UpdateText() {
    // An earlier empty result may have left the element ignored, so this is undone first; the
    // empty paths set it again.
    SetIgnored(false);
    InputManager* manager = InputManager::Instance();
    engine::PlayerInput* player = manager ? manager->playerInput : nullptr;
    // Forcing the gamepad settles only the scheme. The action still comes from the player, so
    // without one the prompt is empty.
    std::string scheme = forceGamepadKeybind ? std::string("Gamepad") : (player ? player->currentControlScheme() : std::string());
    auto empty = [&] {
        SetText({});
        SetIgnored(true);
    };
    // No scheme: nothing can be shown.
    if (scheme.empty()) return empty();
    if (gamepadOnly && scheme != "Gamepad") return empty();
    engine::InputAction* action = player && player->actions ? player->actions->FindAction(actionName) : nullptr;
    if (!action || actionName.find('/') != std::string::npos) return empty();
    int binding = action->FindBindingForGroup(scheme);
    if (binding < 0) return empty();
    // The first sheet in list order whose name contains the scheme wins, so "Gamepad" finds
    // "Gamepad Glyphs".
    const TextSpriteSheet* sheet = nullptr;
    if (spriteAssetsList)
        for (const TextSpriteSheet* s : spriteAssetsList->SpriteAssets)
            if (s && s->name.find(scheme) != std::string::npos) {
                sheet = s;
                break;
            }
    if (!sheet) {
        engine::Log::Warning("No sprite asset found for control scheme " + scheme);
        SetText(GetMessage());
        return;
    }
    currentSheet = sheet;
    // Negative bindings have returned above, so the cast cannot wrap.
    SetText(CompleteTextWithButtonPromptSprite::ReadAndReplaceBinding(GetMessage(), action->bindings[static_cast<size_t>(binding)], sheet));
}

}  // namespace game
