/*
 * Checks the language list from locale files on disk to the switch of the running locale. Locales
 * writes a locale list and two string tables into a temporary folder and loads them into a reset
 * Localization. Build then makes a canvas, an event system and the selection, which creates one
 * option per locale from a small template. The locales have to be loaded before Build, because the
 * options come from them. The selected locale and the stored preference live outside the scene, so
 * tests can reset and reload localization to imitate a new start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Settings/LanguageSelection.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class LanguageSelectionTest : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
    // Has to stay below data: members are initialized in the order they are declared, and this
    // path is taken from data.
    std::string dir = data / "locales";

    void Write(const std::string& rel, const std::string& text) { data.Write("locales/" + rel, text); }
    // The caller's list may name locales that have no string table, such as xx; tables are written
    // for en and fr only.
    void Locales(const std::string& list) {
        Write("locales.json", list);
        // The blank name exists but is empty, which is a different case from a locale with no
        // entry in languageNames.
        Write("en/names.json", R"({"name-en": "English", "name-fr": "French", "name-blank": ""})");
        Write("fr/names.json", R"({"name-en": "Anglais", "name-fr": "Francais"})");
        Localization::Reset();
        Localization::Get().LoadDirectory(dir);
    }
    static Template OptionTemplate() {
        return Template{"Option", [](GameObject& root) {
                            RectTransform::Ensure(&root);
                            auto* group = root.AddComponent<CanvasGroup>();
                            auto* label = GameObject::Create("Label", root.transform())->AddComponent<Text>();
                            root.AddComponent<Image>();
                            auto* button = root.AddComponent<Button>();
                            auto* option = root.AddComponent<game::LanguageOption>();
                            option->LocaleName = label;
                            option->canvasGroup = group;
                            option->button = button;
                        }};
    }
    // Maps a locale code to the table and key of its display name; a code may be left out.
    game::LanguageSelection* Build(std::map<std::string, LocalizedString> names) {
        GameObject::Create("Canvas")->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* sel = GameObject::Create("Languages")->AddComponent<game::LanguageSelection>();
        // Template and names are set before the first frame runs, as the options are made from
        // them during the two steps.
        sel->languagePrefab = OptionTemplate();
        sel->languageNames = std::move(names);
        Step(2);
        return sel;
    }
    std::string Label(game::LanguageSelection* s, size_t i) { return s->languages[i]->LocaleName->text; }
};

}  // namespace

TEST_F(LanguageSelectionTest, OneOptionPerLocaleLabelledAndChained) {
    Locales(R"({"default": "en", "locales": [{"code": "en", "name": "English"}, {"code": "fr", "name": "Français"}, {"code": "xx", "name": "Blank"}, {"code": "yy", "name": "Other"}]})");
    auto* s = Build({{"en", {"names", "name-en"}}, {"fr", {"names", "name-fr"}}, {"xx", {"names", "name-blank"}}});
    ASSERT_EQ(s->languages.size(), 4u);
    EXPECT_EQ(Label(s, 0), "English (en)");
    EXPECT_EQ(Label(s, 1), "French (fr)");
    EXPECT_EQ(Label(s, 2), "Blank");          // an empty localized name: the locale's own name alone
    EXPECT_EQ(Label(s, 3), "Other (yy)");     // no entry: the locale's own name with the code
    // English is the selected locale, so its option is opaque and the others are dimmed.
    EXPECT_FLOAT_EQ(s->languages[0]->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(s->languages[1]->canvasGroup->alpha, 0.4f);
    for (auto& o : s->languages) EXPECT_FALSE(o->gameObject()->activeSelf());
    auto& nav1 = s->languages[1]->button->navigation;
    EXPECT_EQ(nav1.selectOnUp.Get(), s->languages[0]->button.Get());
    EXPECT_EQ(nav1.selectOnDown.Get(), s->languages[2]->button.Get());
    // The last option points down at itself, so moving on from the end of the list stays there and
    // does not wrap round.
    EXPECT_EQ(s->languages[3]->button->navigation.selectOnDown.Get(), s->languages[3]->button.Get());
    EXPECT_EQ(s->languages[0]->transform()->parent(), s->transform());
}

TEST_F(LanguageSelectionTest, ChoosingSwitchesTheLocaleAndStoresIt) {
    Locales(R"({"default": "en", "locales": [{"code": "en", "name": "English"}, {"code": "fr", "name": "Français"}]})");
    auto* s = Build({{"en", {"names", "name-en"}}, {"fr", {"names", "name-fr"}}});
    int changes = 0;
    auto sub = Localization::Get().SelectedLocaleChanged.Subscribe([&](const LocaleInfo&) { ++changes; });
    // Options start inactive, so they are shown before one is pressed.
    s->ToggleOptionObjects(true);
    s->languages[1]->button->Press();
    EXPECT_EQ(Localization::Get().SelectedLocale()->code, "fr");
    EXPECT_EQ(Prefs::GetString("selected-locale"), "fr");
    EXPECT_FLOAT_EQ(s->languages[0]->canvasGroup->alpha, 0.4f);
    EXPECT_FLOAT_EQ(s->languages[1]->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(changes, 1);
    // The same choice again stores again and changes nothing else.
    Prefs::DeleteKey("selected-locale");
    s->LocaleSelected(1);
    // The key was deleted just before, so the value can only come from this second call.
    EXPECT_EQ(Prefs::GetString("selected-locale"), "fr");
    EXPECT_EQ(changes, 1);
    // The next start picks the stored locale; an unknown stored code falls back.
    Localization::Reset();
    // The reset dropped the selection, so loading has to take it from the stored preference.
    Localization::Get().LoadDirectory(dir);
    EXPECT_EQ(Localization::Get().SelectedLocale()->code, "fr");
    // No listed locale has this code, so loading ends at the list's default, en.
    Prefs::SetString("selected-locale", "zz");
    Localization::Reset();
    Localization::Get().LoadDirectory(dir);
    EXPECT_EQ(Localization::Get().SelectedLocale()->code, "en");
}

TEST_F(LanguageSelectionTest, SingleLocaleMakesOneOptionWithoutNavigation) {
    Locales(R"({"default": "en", "locales": [{"code": "en", "name": "English"}]})");
    auto* s = Build({});
    ASSERT_EQ(s->languages.size(), 1u);
    EXPECT_EQ(Label(s, 0), "English (en)");
    // With a single option there is nothing to chain to, and the button keeps its automatic mode.
    EXPECT_EQ(s->languages[0]->button->navigation.mode, Navigation::Mode::Automatic);
}
