/*
 * Builds the blacksmith's UI pieces in code: a loader, a grid of upgrade buttons and a page of
 * keys. An upgrade button's click goes to the displayer, which holds the given unlock panel, and a
 * key button's to the page, which uses two unlock panels of its own. Upgrade badges follow the
 * available and unavailable events. Callbacks capture handles, so an object destroyed meanwhile is
 * skipped.
 */
#include "game/Templates/BlacksmithTemplates.h"

#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Blacksmith/BlacksmithKeys.h"
#include "game/Camp/Blacksmith/BlacksmithKeysButton.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Camp/Unlockables/UnlockableButton.h"
#include "game/Camp/Unlockables/UnlockableDisplayer.h"
#include "game/Camp/Unlockables/UnlockableIndicator.h"
#include "game/Camp/Unlockables/UnlockableLoader.h"
#include "game/Camp/Unlockables/UnlockablesList.h"
#include "game/Events/UnlockableGameEventListener.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

namespace {
void BuildUpgradeButton(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->sizeDelta = {200, 200};
    root.AddComponent<engine::Image>()->sprite = "UISprite";
    // Has no response yet; BuildUpgradeList adds one to each button made from the template.
    root.AddComponent<engine::Button>();
    auto* b = root.AddComponent<UnlockableButton>();
    b->canvasGroup = UIFactory::Group(&root);
    b->unselectedAlpha = 0.8f;
    b->unlockableImage = UIFactory::Image("Icon", root.transform(), {0, 25}, {110, 110}, engine::Color::white());
    b->unlockableName = UIFactory::Label("Name", root.transform(), {0, -55}, {190, 40}, "", 24);
    b->unlockableProgress = UIFactory::Label("Progress", root.transform(), {0, -82}, {190, 30}, "", 22);
}

AlertIndicator* Badge(engine::Transform* parent, engine::Vector2 at) {
    engine::GameObject* go = UIFactory::Element("Badge", parent, at, {36, 36});
    auto* alert = go->AddComponent<AlertIndicator>();
    alert->image = UIFactory::Image("Dot", go->transform(), {0, 0}, {32, 32}, {1, 0.3f, 0.2f, 1}, "circle");
    // Set while the caller's DeferAwakeScope still holds Awake back; otherwise Awake would run
    // before the flag is set.
    alert->deactivateOnAwake = true;
    return alert;
}

void Listen(engine::GameObject* host, UnlockableGameEvent* channel, std::function<void(UnlockableSO*)> response) {
    // A missing channel is allowed: the button then gets no listener for it.
    if (!channel) return;
    auto* l = host->AddComponent<UnlockableGameEventListener>();
    l->Event = channel;
    l->Response = std::move(response);
}
}  // namespace

void BlacksmithTemplates::Register() {
    // Registered once however often BuildUpgradeList runs.
    if (!TemplateRegistry::Has(UpgradeButton))
        TemplateRegistry::Register(engine::Template{UpgradeButton, &BuildUpgradeButton});
}

UnlockableLoader* BlacksmithTemplates::BuildLoader(engine::Transform* parent, Inventory* inventory,
                                                   UnlockableGameEvent* available, UnlockableGameEvent* unavailable) {
    engine::DeferAwakeScope defer;
    auto* loader = engine::GameObject::Create("UnlockableLoader", parent)->AddComponent<UnlockableLoader>();
    loader->playerInventory = inventory;
    loader->onUnlockAvailable = available;
    loader->onUnlockUnavailable = unavailable;
    return loader;
}

UnlockableDisplayer* BlacksmithTemplates::BuildUpgradeList(engine::Transform* parent, UnlockPanel* panel,
                                                           const std::vector<UnlockableSO*>& unlockables,
                                                           UnlockableGameEvent* available,
                                                           UnlockableGameEvent* unavailable,
                                                           std::vector<UnlockableButton*>* made) {
    // Has to precede the Find below, which needs the button template registered.
    Register();
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Element("UpgradeList", parent, {0, -40}, {1500, 460});
    auto* displayer = root->AddComponent<UnlockableDisplayer>();
    displayer->unlockPanel = panel;
    auto* list = root->AddComponent<UnlockablesList>();
    list->displayer = displayer;
    list->unlockableButtonTemplate = TemplateRegistry::Find(UpgradeButton);
    list->unlockables = unlockables;
    list->listOrigin = root->transform();
    engine::Handle<UnlockableDisplayer> d(displayer);
    // SetList works from the fields set above, so it comes after them. Positions follow from the
    // index: button 7 is column 7 % 6 = 1, row 7 / 6 = 1, hence x = -550 + 220 = -330 and y = 120
    // - 220 = -100. The row division stays in integers, or the rows would slant.
    std::vector<UnlockableButton*> buttons = list->SetList();
    // Placed once, six to a row: the list never changes while shown.
    for (size_t i = 0; i < buttons.size(); ++i)
        engine::RectTransform::Of(buttons[i]->gameObject())
            ->SetAnchoredPosition({-550 + 220 * static_cast<float>(i % 6), 120 - 220 * static_cast<float>(i / 6)});
    for (UnlockableButton* b : buttons) {
        engine::Handle<UnlockableButton> hb(b);
        // The name carries the unlockable's, so a button can be told apart in the scene; without
        // an unlockable only the prefix remains.
        b->gameObject()->name = "Upgrade_" + (b->GetUnlockable() ? b->GetUnlockable()->name : std::string());
        ButtonResponse::On(b->GetComponent<engine::Button>(), [d, hb] {
            if (d && hb) d->OnSelectPart(hb.Get());
        });
        auto* indicator = b->gameObject()->AddComponent<UnlockableIndicator>();
        indicator->unlockableButton = b;
        // The button is 200 wide, so 80 right and 80 up puts the badge near its top right corner.
        indicator->indicator = Badge(b->transform(), {80, 80});
        engine::Handle<UnlockableIndicator> hi(indicator);
        Listen(b->gameObject(), available, [hi](UnlockableSO* u) {
            if (hi) hi->CheckValid(u);
        });
        Listen(b->gameObject(), unavailable, [hi](UnlockableSO* u) {
            if (hi) hi->RemoveIndicator(u);
        });
        // Appended to the caller's vector without clearing it; null means the caller does not want
        // the buttons.
        if (made) made->push_back(b);
    }
    return displayer;
}

BlacksmithKeys* BlacksmithTemplates::BuildKeyPage(engine::Transform* canvas, Inventory* inventory, GameData* gameData,
                                                  UpgradeAnimationGameEvent* reveal,
                                                  const std::vector<UnlockableSO*>& keys) {
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Stretched("KeyPage", canvas);
    UIFactory::Group(root);
    engine::Transform* body = UIFactory::Element("Body", root->transform(), {0, 0}, {1600, 900})->transform();
    auto* page = root->AddComponent<BlacksmithKeys>();
    auto* popup = root->AddComponent<Popup>();
    popup->panelTransform = body;
    popup->disableSceneObjectWhenClosed = true;

    engine::GameObject* row = UIFactory::Element("Keys", body, {0, 360}, {1400, 160});
    engine::Handle<BlacksmithKeys> hp(page);
    engine::GameObject* first = nullptr;
    for (size_t i = 0; i < keys.size(); ++i) {
        UnlockableSO* key = keys[i];
        // Centres the row on 0 with 180 between keys: three keys land at -180, 0 and 180, four at
        // -270, -90, 90 and 270.
        float x = (static_cast<float>(i) - static_cast<float>(keys.size() - 1) / 2) * 180;
        // A null entry still takes a slot, so the other keys keep their places.
        engine::GameObject* go = UIFactory::Element("Key_" + (key ? key->name : std::string()), row->transform(), {x, 0},
                                                    {150, 150});
        auto* image = go->AddComponent<engine::Image>();
        image->sprite = key ? key->unlockIcon : std::string();
        auto* button = go->AddComponent<engine::Button>();
        auto* kb = go->AddComponent<BlacksmithKeysButton>();
        kb->mainScript = page;
        kb->unlockable = key;
        kb->image = image;
        engine::Handle<BlacksmithKeysButton> hk(kb);
        ButtonResponse::On(button, [hk] {
            if (hk) hk->OnClick();
        });
        if (!first) first = go;
    }
    // The leftmost key, or null when the list is empty.
    popup->firstSelected = first;
    engine::Button* close = UIFactory::Button("CloseKeys", body, {-640, 360}, "<", {110, 90});
    engine::Handle<Popup> hpop(popup);
    ButtonResponse::On(close, [hpop, hp] {
        if (!hpop) return;
        // The unlock panels are popups of their own, so they are hidden along with the page and do
        // not stay open over it or reappear with it.
        if (hp)
            for (auto& panel : hp->unlockPanels)
                if (panel) panel->HideUnlock();
        hpop->Hide();
    });

    // Two panels taken in turn, each its own popup over the page.
    for (int i = 0; i < 2; ++i) {
        UnlockPanel* panel = CampPanelTemplates::BuildUnlockPanel(body, inventory, gameData, reveal);
        panel->gameObject()->name = "KeyPanel" + std::to_string(i);
        engine::Transform* panelBody = panel->popup->panelTransform.Get();
        panelBody->localPosition = {0, -120, 0};
        engine::GameObject* fx = UIFactory::Element("Effects", panelBody, {-300, 250}, {220, 220});
        panel->effects = UIFactory::Group(fx, 0);
        UIFactory::FullImage("Glow", fx->transform(), {1, 0.85f, 0.4f, 0.35f}, "circle");
        // The first sibling draws first, which puts the glow behind the panel's content.
        fx->transform()->SetSiblingIndex(0);
        // The page keeps a single pin toggle for both panels: the first panel's button is handed
        // to the page, the second's is hidden with its parent. Clearing pinButton takes the button
        // out of each panel's hands.
        if (panel->pinButton) {
            if (i == 0) page->pinToggle = panel->pinButton;
            else panel->pinButton->transform()->parent()->gameObject()->SetActive(false);
            panel->pinButton = nullptr;
        }
        engine::Handle<UnlockPanel> hpanel(panel);
        // Replaces the response already on the button instead of adding one, so a click buys
        // through the page alone.
        if (auto* response = panel->buyButton->gameObject()->GetComponent<ButtonResponse>())
            response->response = [hp] {
                if (hp) hp->BuyKey();
            };
        panel->popup->OnClosedPopup = [hp] {
            if (hp) hp->FinishPopup();
        };
        // The close button above walks this list, filled only after it was wired; that works
        // because it reads the list through the page at click time.
        page->unlockPanels.emplace_back(panel);
    }
    return page;
}

}  // namespace game
