#pragma once
// Localisation: string tables per locale, loaded from content/locales.
//
//   content/locales/locales.json   {"default": "en", "locales": [{"code": "en", "name": "English"}, ...]}
//   content/locales/<code>/<table>.json   flat {"key": "text"} objects, one file per area
//
// Every table file of a locale is merged into the locale's strings; a key is
// also reachable through its table ("items", "ui"...). A key missing from the
// selected locale falls back to the default locale, then to the key itself
// (logged once). Texts take "{0}"-style arguments.
//
// The startup selection reads the preference "selected-locale"; an unknown or
// missing code selects the default locale.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class ContentErrors;

struct LocaleInfo {
    std::string code;
    std::string name;  // the locale's own display name ("English", "Deutsch")
    bool operator==(const LocaleInfo&) const = default;
};

class Localization {
public:
    static constexpr const char* PreferenceKey = "selected-locale";

    // Loads the game's content/locales on first use.
    static Localization& Get();
    // Forgets everything (tests); the next Get() loads again.
    static void Reset();

    // Loads a locales folder (locales.json plus one folder per code) and runs
    // the startup selection. Problems go to `errors`, or to the log when none
    // is given; whatever loaded stays usable. A key the English tables have
    // and another locale lacks is a warning naming both files.
    bool LoadDirectory(const std::string& localesDir, ContentErrors* errors = nullptr);
    // Starts afresh from `localesDir` instead of the built-in content (the
    // game at start, with --content).
    static bool LoadContent(const std::string& localesDir, ContentErrors& errors);
    bool IsInitialized() const { return initialized; }

    const std::vector<LocaleInfo>& Locales() const { return locales; }
    const LocaleInfo* DefaultLocale() const;
    const LocaleInfo* SelectedLocale() const;
    int SelectedIndex() const { return selected; }
    int IndexOf(const std::string& code) const;
    // Selecting a new locale raises SelectedLocaleChanged; selecting the
    // current one changes nothing. Unknown codes are refused with a warning.
    bool SelectLocale(const std::string& code);
    bool SelectLocale(int index);
    Event<const LocaleInfo&> SelectedLocaleChanged;

    // The text for a key in the selected locale, with {0}, {1}... replaced.
    std::string GetString(const std::string& key, const std::vector<std::string>& args = {});
    std::string GetString(const std::string& table, const std::string& key, const std::vector<std::string>& args);
    bool HasKey(const std::string& key) const;
    // Runtime additions (tests, generated texts).
    void AddString(const std::string& localeCode, const std::string& table, const std::string& key, const std::string& text);

    // Replaces {n} with args[n]; "{{" and "}}" are literal braces; an index
    // without an argument is left as it stands.
    static std::string Format(const std::string& text, const std::vector<std::string>& args);

private:
    struct LocaleTables {
        std::map<std::string, std::string> merged;
        std::map<std::string, std::map<std::string, std::string>> tables;
    };
    void EnsureLoaded();
    void RunStartupSelection();
    void WarnMissingTranslations(const std::function<std::string(const std::string&)>& labelOf) const;
    const std::string* Lookup(const std::string& code, const std::string* table, const std::string& key) const;
    std::string Resolve(const std::string* table, const std::string& key);

    bool initialized = false;
    bool loadAttempted = false;
    std::vector<LocaleInfo> locales;
    std::string defaultCode;
    int selected = -1;
    std::map<std::string, LocaleTables> strings;
    std::set<std::string> reportedMissing;
};

// The localized text behind a table and key, resolved when read, so a held
// LocalizedString follows locale changes.
struct LocalizedString {
    std::string table;
    std::string key;
    bool IsEmpty() const { return key.empty(); }
    std::string Get(const std::vector<std::string>& args = {}) const;
};

// Where the chosen locale is remembered between runs (the preference store).
// Swappable for tests and tools.
namespace LocalePreference {
std::string Read();
void Write(const std::string& code);
}  // namespace LocalePreference

}  // namespace engine
