/*
 * Fills and shows a prompt panel for one input at a time. NewCheck picks the mobile icon or the
 * keyed prompt, then sets the name and optional description and rebuilds their layouts; EndCheck,
 * run by the room's end event, hides the panel and makes later NewCheck calls return at once.
 */
#include "game/UI/TutorialInputText.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/Generation/SpecialRooms/TutorialRoom.h"
#include "game/Input/TextToInputIcon.h"

namespace game {

void TutorialInputText::OnEnable() {
    endSub = TutorialRoom::OnTutorialRoomEndStatic.Subscribe([this] { EndCheck(); });
}

void TutorialInputText::OnDisable() { endSub = {}; }

void TutorialInputText::EndCheck() {
    if (canvasGroup) canvasGroup->alpha = 0;
    disable = true;
}

void TutorialInputText::NewCheck(const std::string& localizedActionName, const std::string& actionName,
                                 const std::string& description, const std::string& icon, engine::Vector3 iconScale) {
    if (disable) return;
    if (canvasGroup) canvasGroup->alpha = 1;
    engine::Text* prompt = promptObj ? promptObj->text : nullptr;
    if (mobilePlatform) {
        if (mobileIconImage) {
            mobileIconImage->sprite = icon;
            mobileIconImage->transform()->localScale = iconScale;
        }
        // Keeps the prompt's size but shows nothing.
        if (prompt) {
            prompt->SetText("a");
            prompt->color = {1, 1, 1, 0};
        }
    } else {
        if (promptObj) {
            // The prompt gets the raw action name, while the localized one goes into the sentence
            // below. It is set before UpdateText, which takes no argument.
            promptObj->actionName = actionName;
            promptObj->UpdateText();
        }
        // The mobile branch leaves the prompt transparent, so its colour is put back here.
        if (prompt) prompt->color = engine::Color::white();
        if (mobileIconImage) {
            mobileIconImage->sprite.clear();
            mobileIconImage->transform()->localScale = {0, 0, 0};
        }
    }
    if (nameText) nameText->SetText(engine::Localization::Get().GetString(inputString, {localizedActionName}));
    if (!description.empty()) {
        if (descText) descText->SetText(description);
        if (descCanvas) {
            descCanvas->alpha = 1;
            // Rebuilt after the text is set, so the size fits the new words and not the last ones.
            if (auto* r = engine::RectTransform::Of(descCanvas->gameObject())) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
        }
    } else if (descCanvas) {
        descCanvas->alpha = 0;
    }
    // Done last, when both texts have their final content; a missing one is skipped.
    for (engine::Component* c : {static_cast<engine::Component*>(prompt), static_cast<engine::Component*>(nameText)})
        if (c)
            if (auto* r = engine::RectTransform::Of(c->gameObject())) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

}  // namespace game
