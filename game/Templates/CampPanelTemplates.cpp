#include "game/Templates/CampPanelTemplates.h"

#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Events/UpgradeAnimationGameEventListener.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/ItemUICost.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/NewGridLayoutGroup.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/UI/UpgradeAnimation.h"

namespace game {

void CampPanelTemplates::BuildCostRow(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->sizeDelta = {260, 64};
    auto* frame = root.AddComponent<ItemUIFrame>();
    frame->itemIcon = UIFactory::Image("Icon", root.transform(), {-90, 0}, {56, 56}, engine::Color::white());
    frame->itemCountText = UIFactory::Label("Needed", root.transform(), {-90, -22}, {60, 24}, "", 20);
    auto* cost = root.AddComponent<ItemUICost>();
    cost->itemFrame = frame;
    cost->costText = UIFactory::Label("Cost", root.transform(), {40, 0}, {180, 48}, "", 30);
}

void CampPanelTemplates::Register() {
    if (!TemplateRegistry::Has(CostRow)) TemplateRegistry::Register(engine::Template{CostRow, &BuildCostRow});
}

UnlockPanel* CampPanelTemplates::BuildUnlockPanel(engine::Transform* canvas, Inventory* inventory, GameData* gameData,
                                                  UpgradeAnimationGameEvent* reveal) {
    Register();
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Stretched("UnlockPanel", canvas);
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.6f});
    engine::Transform* body =
        UIFactory::Image("Body", root->transform(), {0, 0}, {900, 760}, {0.28f, 0.2f, 0.14f, 1}, "UISprite")
            ->transform();

    auto* panel = root->AddComponent<UnlockPanel>();
    panel->playerInventory = inventory;
    panel->gameData = gameData;
    panel->triggerUpgradeAnimation = reveal;
    panel->unlockIcon = UIFactory::Image("Icon", body, {-300, 250}, {160, 160}, engine::Color::white());
    panel->unlockTitle = UIFactory::Label("Title", body, {90, 290}, {600, 80}, "", 52);
    panel->unlockDesc = UIFactory::Label("Description", body, {90, 200}, {600, 90}, "", 30);
    panel->unlockPreviewText = UIFactory::Label("Preview", body, {0, 100}, {800, 60}, "", 36);

    engine::GameObject* costs = UIFactory::Element("Costs", body, {0, -60}, {800, 220});
    auto* grid = costs->AddComponent<NewGridLayoutGroup>();
    grid->cellSize = {260, 64};
    grid->constraintCount = 2;
    panel->costParent = costs->transform();
    panel->costLayoutGroup = grid;
    panel->costItemTemplate = TemplateRegistry::Find(CostRow);
    engine::Text* maxed = UIFactory::Label("Maxed", body, {0, -60}, {800, 80}, "Nothing left to buy", 40);
    maxed->gameObject()->SetActive(false);
    panel->maxedTextObject = maxed->gameObject();

    engine::Button* buy = UIFactory::Button("Buy", body, {-150, -300}, "", {360, 96});
    panel->buyButton = buy;
    panel->buyButtonText = buy->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    engine::Handle<UnlockPanel> p(panel);
    ButtonResponse::On(buy, [p] {
        if (p) p->BuyUnlock();
    });
    engine::Button* close = UIFactory::Button("Close", body, {220, -300}, "Close", {240, 96});
    ButtonResponse::On(close, [p] {
        if (p) p->HideUnlock();
    });

    engine::GameObject* pinRow = UIFactory::Element("Pin", body, {330, 250}, {120, 60});
    engine::GameObject* pinGo = UIFactory::Element("Toggle", pinRow->transform(), {0, 0}, {60, 60});
    pinGo->AddComponent<engine::Image>()->sprite = "UISprite";
    auto* pin = pinGo->AddComponent<engine::Toggle>();
    pin->graphic = UIFactory::Image("Check", pinGo->transform(), {0, 0}, {40, 40}, {0.9f, 0.8f, 0.2f, 1});
    panel->pinResponse = pin->onValueChanged.Subscribe([p](bool on) {
        if (p) p->OnTogglePin(on);
    });
    panel->pinButton = pin;

    auto* popup = root->AddComponent<Popup>();
    popup->panelTransform = body;
    popup->firstSelected = buy->gameObject();
    panel->popup = popup;
    return panel;
}

UpgradeAnimation* CampPanelTemplates::BuildUpgradeAnimation(engine::Transform* canvas,
                                                            UpgradeAnimationGameEvent* reveal) {
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Stretched("UpgradeAnimation", canvas);
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.8f});
    engine::Transform* body = UIFactory::Element("Body", root->transform(), {0, 0}, {900, 700})->transform();
    auto* reveal_ = root->AddComponent<UpgradeAnimation>();
    reveal_->upgradeName = UIFactory::Label("Name", body, {0, 260}, {800, 90}, "", 60);
    reveal_->upgradeTierBefore = UIFactory::Label("TierBefore", body, {-200, 100}, {200, 90}, "", 60);
    reveal_->upgradeTierAfter = UIFactory::Label("TierAfter", body, {200, 100}, {200, 90}, "", 60);
    reveal_->upgradeValues = UIFactory::Label("Values", body, {0, -20}, {800, 80}, "", 44);
    engine::Button* accept = UIFactory::Button("Accept", body, {0, -250}, "Accept", {360, 96});
    reveal_->acceptButton = accept;
    engine::Button* skip = UIFactory::Button("Skip", root->transform(), {760, -440}, "Skip", {240, 80});
    reveal_->skipButton = skip->gameObject();
    engine::Handle<UpgradeAnimation> a(reveal_);
    ButtonResponse::On(accept, [a] {
        if (a) a->Close();
    });
    ButtonResponse::On(skip, [a] {
        if (a) a->SkipAnimation();
    });
    auto* popup = root->AddComponent<Popup>();
    popup->panelTransform = body;
    popup->ignoreSelected = true;
    popup->OnOpenedPopup = [a] {
        if (a) a->PlayAnimation();
    };
    reveal_->popup = popup;
    if (reveal) {
        auto* listener = root->AddComponent<UpgradeAnimationGameEventListener>();
        listener->Event = reveal;
        listener->Response = [a](UpgradeAnimationData data) {
            if (a) a->Setup(std::move(data));
        };
    }
    return reveal_;
}

}  // namespace game
