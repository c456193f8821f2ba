/*
 * Loads string tables per locale into memory and answers text lookups from one shared instance. A
 * load clears the old state, reads the locale list, settles the default code, fills the tables,
 * warns about gaps and picks the startup locale, in that order, because the later steps use the
 * list and the default code. A lookup goes from GetString through Resolve, which tries the
 * selected and then the default locale, and ends in Format, which fills in the arguments. Get()
 * attempts the built-in content once per instance, while LoadContent swaps in a fresh instance for
 * another folder.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/assets/ContentFiles.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {
// The owner of the shared instance. It is empty before the first use and after Reset(), so callers
// must check it or fill it before dereferencing.
std::unique_ptr<Localization>& Slot() {
    static std::unique_ptr<Localization> instance;
    return instance;
}

}  // namespace

QUELMIRE_STATIC_RESET(Localization) { Localization::Reset(); }

// Creates the instance on demand. Don't keep the returned reference across Reset() or
// LoadContent(): both destroy the object it refers to.
Localization& Localization::Get() {
    auto& s = Slot();
    if (!s) s = std::make_unique<Localization>();
    s->EnsureLoaded();
    return *s;
}

void Localization::Reset() { Slot().reset(); }

// The old instance goes first, and with it the handlers on its SelectedLocaleChanged and any
// strings from AddString. LoadDirectory marks the new one as attempted, so a later Get() does not
// load the built-in content over it.
bool Localization::LoadContent(const std::string& localesDir, ContentErrors& errors) {
    auto& s = Slot();
    s = std::make_unique<Localization>();
    return s->LoadDirectory(localesDir, &errors);
}

// The flag is set before loading, so a failed load is not retried on every Get(). Without
// QUELMIRE_CONTENT_DIR nothing is loaded, no locale is selected and lookups give back their keys.
void Localization::EnsureLoaded() {
    if (loadAttempted) return;
    loadAttempted = true;
#ifdef QUELMIRE_CONTENT_DIR
    LoadDirectory(std::string(QUELMIRE_CONTENT_DIR) + "/locales");
#endif
}

bool Localization::LoadDirectory(const std::string& localesDir, ContentErrors* sink) {
    namespace fs = std::filesystem;
    // Set here as well because LoadContent arrives without passing EnsureLoaded. The old index
    // must go together with the old list, or it could point at a different locale.
    loadAttempted = true;
    locales.clear();
    strings.clear();
    defaultCode.clear();
    selected = -1;
    reportedMissing.clear();
    // Without a sink the problems are logged here; the game passes one so
    // that broken tables stop the start like any other content error.
    ContentErrors own;
    ContentErrors& errors = sink ? *sink : own;
    // The caller's sink may already hold errors from other content. Comparing counts at the end
    // makes the result speak for this load alone: 3 before and 3 after is a success.
    const size_t before = errors.Count();
    // Files are named as under the content folder ("locales/en/items.json").
    const std::string label = fs::path(localesDir).filename().generic_string();
    // Turns "en/items.json" into "locales/en/items.json" for messages. A folder path ending in a
    // slash has an empty filename, and then the relative name stands alone.
    auto labelOf = [&](const std::string& rel) { return label.empty() ? rel : label + "/" + rel; };

    const std::string listLabel = labelOf("locales.json");
    std::optional<nlohmann::ordered_json> list;
    std::error_code ec;
    if (fs::exists(fs::path(localesDir) / "locales.json", ec))
        list = ContentFiles::Load((fs::path(localesDir) / "locales.json").string(), listLabel, errors);
    else
        errors.Add(listLabel, "", "not found: no locales are listed, so texts show their keys");
    if (list && !list->is_object()) errors.Add(listLabel, "", "expected an object with \"default\" and \"locales\"");
    if (list && list->is_object()) {
        if (list->contains("locales") && (*list)["locales"].is_array()) {
            auto& entries = (*list)["locales"];
            for (size_t i = 0; i < entries.size(); ++i) {
                auto& entry = entries[i];
                std::string where = "locales[" + std::to_string(i) + "]";
                if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string()) {
                    errors.Add(listLabel, where + ".code", "a locale entry has no \"code\" text");
                    continue;
                }
                LocaleInfo info;
                info.code = entry["code"].get<std::string>();
                info.name = entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : info.code;
                // Only the entries accepted so far are searched, so the first of two equal codes
                // wins and indexes stay unambiguous.
                if (IndexOf(info.code) >= 0) {
                    Log::Warning(listLabel + " lists \"" + info.code + "\" twice; the first entry is kept");
                    continue;
                }
                locales.push_back(info);
            }
        }
        if (list->contains("default") && (*list)["default"].is_string()) defaultCode = (*list)["default"].get<std::string>();
    }
    // From here on the list has at least one entry, which the front() calls below depend on. The
    // error is added only when the list was read; a missing file has been reported above.
    if (locales.empty()) {
        if (list) errors.Add(listLabel, "locales", "no locales are listed, so texts show their keys");
        locales.push_back({"en", "English"});
    }
    // Covers both an absent default and one that is not listed. Afterwards defaultCode names a
    // listed locale, so the startup selection has something to fall back to.
    if (IndexOf(defaultCode) < 0) {
        if (!defaultCode.empty()) Log::Warning("Default locale \"" + defaultCode + "\" is not in the locale list; using \"" + locales.front().code + "\"");
        defaultCode = locales.front().code;
    }

    for (const auto& loc : locales) {
        fs::path dir = fs::path(localesDir) / loc.code;
        // A listed locale without a folder stays selectable and does not fail the load; its texts
        // come from the default locale.
        if (!fs::is_directory(dir, ec)) {
            Log::Warning("Locale \"" + loc.code + "\" has no string tables in " + dir.string());
            continue;
        }
        for (const auto& name : ContentFiles::List(dir.string(), errors, {}, false)) {
            const std::string file = labelOf(loc.code + "/" + name);
            auto table = ContentFiles::Load((dir / name).string(), file, errors);
            if (!table) continue;
            if (!table->is_object()) {
                errors.Add(file, "", "expected one object of \"key\": \"text\" pairs");
                continue;
            }
            std::string tableName = fs::path(name).stem().string();
            for (auto it = table->begin(); it != table->end(); ++it) {
                if (!it.value().is_string()) {
                    errors.Add(file, "\"" + it.key() + "\"", "expected a text");
                    continue;
                }
                // The entry is created at the first valid text. A locale whose tables hold none
                // has no entry in strings, so readers must handle a failed find.
                auto& lt = strings[loc.code];
                // The first table to bring a key owns it in merged. If "ok" is in items.json and
                // then in ui.json, a plain lookup gives the items text, and the ui text needs the
                // table name "ui".
                if (lt.merged.count(it.key())) {
                    Log::Warning("String key \"" + it.key() + "\" of locale \"" + loc.code + "\" appears in more than one table; " + tableName + " is used only through its table");
                } else {
                    lt.merged[it.key()] = it.value().get<std::string>();
                }
                lt.tables[tableName][it.key()] = it.value().get<std::string>();
            }
        }
    }
    // Runs after the loop because it compares finished tables. The selection comes last since it
    // needs the final list and default code. Warnings do not count as errors, so gaps and
    // duplicates still return true.
    WarnMissingTranslations(labelOf);
    if (!sink) own.LogAll();
    initialized = true;
    RunStartupSelection();
    return errors.Count() == before;
}

// Walks the reference tables but looks in the other locale's merged strings, so a key that moved
// to another table there is not reported. Extra keys in the other locale are not looked for. A
// locale with no strings at all gets one warning per reference key.
void Localization::WarnMissingTranslations(const std::function<std::string(const std::string&)>& labelOf) const {
    // English is what the texts are written in; every other locale should
    // say the same things. A gap falls back to English, so it is a warning.
    const std::string reference = IndexOf("en") >= 0 ? "en" : defaultCode;
    auto ref = strings.find(reference);
    if (ref == strings.end()) return;
    for (const auto& loc : locales) {
        if (loc.code == reference) continue;
        auto other = strings.find(loc.code);
        for (const auto& [tableName, keys] : ref->second.tables)
            for (const auto& [key, text] : keys)
                if (other == strings.end() || !other->second.merged.count(key))
                    Log::Warning(labelOf(loc.code + "/" + tableName + ".json") + " lacks \"" + key + "\", which " +
                                 labelOf(reference + "/" + tableName + ".json") + " has");
    }
}

// Sets the index directly, so SelectedLocaleChanged is not raised and the stored preference is
// left alone. With locales en and de, default de and "fr" stored, it warns and selects index 1.
void Localization::RunStartupSelection() {
    std::string stored = LocalePreference::Read();
    int idx = stored.empty() ? -1 : IndexOf(stored);
    if (!stored.empty() && idx < 0)
        Log::Warning("Stored locale \"" + stored + "\" is not available; using \"" + defaultCode + "\"");
    if (idx < 0) idx = IndexOf(defaultCode);
    selected = idx;
}

// The pointer goes into the locales vector and is valid until the next load or until the instance
// is replaced.
const LocaleInfo* Localization::DefaultLocale() const {
    int i = IndexOf(defaultCode);
    return i < 0 ? nullptr : &locales[static_cast<size_t>(i)];
}

const LocaleInfo* Localization::SelectedLocale() const {
    if (selected < 0 || selected >= static_cast<int>(locales.size())) return nullptr;
    return &locales[static_cast<size_t>(selected)];
}

// Compares codes exactly, including case, and gives -1 when none matches.
int Localization::IndexOf(const std::string& code) const {
    for (size_t i = 0; i < locales.size(); ++i)
        if (locales[i].code == code) return static_cast<int>(i);
    return -1;
}

bool Localization::SelectLocale(const std::string& code) {
    int i = IndexOf(code);
    if (i < 0) {
        Log::Warning("Cannot select locale \"" + code + "\": it is not available");
        return false;
    }
    return SelectLocale(i);
}

// Changes this instance only; remembering the choice for the next run takes
// LocalePreference::Write.
bool Localization::SelectLocale(int index) {
    if (index < 0 || index >= static_cast<int>(locales.size())) {
        Log::Warning("Cannot select locale " + std::to_string(index) + ": there are " + std::to_string(locales.size()) + " locales");
        return false;
    }
    if (index == selected) return true;
    selected = index;
    // selected is updated first so that handlers asking for texts already get the new locale. They
    // receive a copy because a handler that reloads would clear the vector a reference pointed
    // into.
    LocaleInfo copy = locales[static_cast<size_t>(index)];
    SelectedLocaleChanged.Invoke(copy);
    return true;
}

// A null or empty table searches the merged strings. A named table is searched alone: a miss there
// does not go on to merged, and Resolve tries the next locale instead.
const std::string* Localization::Lookup(const std::string& code, const std::string* table, const std::string& key) const {
    auto it = strings.find(code);
    if (it == strings.end()) return nullptr;
    if (table && !table->empty()) {
        auto t = it->second.tables.find(*table);
        if (t == it->second.tables.end()) return nullptr;
        auto k = t->second.find(key);
        return k == t->second.end() ? nullptr : &k->second;
    }
    auto k = it->second.merged.find(key);
    return k == it->second.merged.end() ? nullptr : &k->second;
}

// The table rule applies to both locales alike. The text is returned by value, so later loads
// cannot affect it.
std::string Localization::Resolve(const std::string* table, const std::string& key) {
    const LocaleInfo* sel = SelectedLocale();
    if (sel)
        if (auto* s = Lookup(sel->code, table, key)) return *s;
    if (auto* s = Lookup(defaultCode, table, key)) return *s;
    std::string where = (table && !table->empty() ? *table + "/" : std::string()) + key;
    // insert() reports true only for a new entry, which gives one warning per name until the next
    // load. "title" and "ui/title" count as different names.
    if (reportedMissing.insert(where).second) Log::Warning("No localized text for \"" + where + "\"");
    return key;
}

std::string Localization::GetString(const std::string& key, const std::vector<std::string>& args) {
    return Format(Resolve(nullptr, key), args);
}

std::string Localization::GetString(const std::string& table, const std::string& key, const std::vector<std::string>& args) {
    return Format(Resolve(&table, key), args);
}

// Looks in the merged strings of the selected and default locale, and unlike Resolve logs nothing
// on a miss.
bool Localization::HasKey(const std::string& key) const {
    const LocaleInfo* sel = SelectedLocale();
    return (sel && Lookup(sel->code, nullptr, key)) || Lookup(defaultCode, nullptr, key);
}

// Overwrites an existing text, whereas loading keeps the first one in merged. An unlisted locale
// code gets an entry too, but that does not make it selectable. The next load discards these
// additions.
void Localization::AddString(const std::string& localeCode, const std::string& table, const std::string& key, const std::string& text) {
    auto& lt = strings[localeCode];
    lt.merged[key] = text;
    lt.tables[table][key] = text;
}

// One pass over the text; inserted arguments are not scanned again, so an argument containing
// "{1}" comes out unchanged. Doubled braces are tested first: "{{0}} {0}" with the argument x
// gives "{0} x".
std::string Localization::Format(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (ch == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (ch == '{') {
            size_t close = text.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                std::string inner = text.substr(i + 1, close - i - 1);
                // What follows a colon is ignored, so "{0:N2}" acts like "{0}". At most three
                // digits are accepted, which keeps stoi within range.
                size_t colon = inner.find(':');
                std::string digits = inner.substr(0, colon);
                bool numeric = !digits.empty() && digits.size() < 4 &&
                               std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
                if (numeric) {
                    size_t n = static_cast<size_t>(std::stoi(digits));
                    // When the index is too high, control falls through and the brace is copied
                    // like any other character, followed by the rest of the placeholder.
                    if (n < args.size()) {
                        out += args[n];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += ch;
    }
    return out;
}

// An empty key returns before Get(), so reading an unset string does not trigger a load.
std::string LocalizedString::Get(const std::vector<std::string>& args) const {
    if (key.empty()) return {};
    return Localization::Get().GetString(table, key, args);
}

namespace LocalePreference {
// An empty result means that no choice is stored, which the startup selection accepts without a
// warning.
std::string Read() { return Prefs::GetString(Localization::PreferenceKey, ""); }
void Write(const std::string& code) {
    if (!Prefs::SetString(Localization::PreferenceKey, code))
        Log::Warning("The chosen locale could not be written to the preference store; it is kept for this session");
}
}  // namespace LocalePreference

}  // namespace engine
