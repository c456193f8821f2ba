/*
 * Turns content files into live assets in two stages, and holds the text side of ContentErrors.
 * ParseFile makes empty assets of the right type and sets their JSON fields aside; Commit then
 * checks names, fills in fields, validates and finally hands ownership to the registry. A name
 * clash, a field error or a failed validation in Commit refuses the whole batch. Load hooks run
 * last, when the batch can already be found by name. LoadText and LoadDirectory both feed this
 * path, while code-made assets enter through AddLoaded.
 */
#include "engine/assets/AssetRegistry.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Json.h"
#include "engine/assets/ContentFiles.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

// Owns its asset until Commit moves it into the registry. A batch that is dropped frees its assets
// without any load or unload hook having run.
struct AssetRegistry::Pending {
    std::unique_ptr<DataAsset> asset;
    Json fields;
    std::string file;
};

// An empty field is left out, giving "file: message" in place of "file: field: message".
std::string ContentErrors::Error::ToString() const {
    std::string s = file;
    if (!field.empty()) s += ": " + field;
    s += ": " + message;
    return s;
}

// With path "Sword", an error on field "count" becomes "Sword.count", and one without a field
// becomes "Sword". Errors the other list had counted but not kept are added to the total: for 60
// errors, 50 pass through Add and 10 are added here.
void ContentErrors::AddFrom(const ContentErrors& other, const std::string& file, const std::string& path) {
    for (auto& e : other.errors) Add(file, e.field.empty() ? path : path + "." + e.field, e.message);
    total += other.Omitted();
}

// Searches the kept errors only; one past the reporting limit is counted but cannot be found.
bool ContentErrors::Contains(const std::string& text) const {
    return std::any_of(errors.begin(), errors.end(), [&](const Error& e) { return e.ToString().find(text) != std::string::npos; });
}

namespace {
std::string OmittedLine(size_t omitted) {
    return "... and " + std::to_string(omitted) + " more content error" + (omitted == 1 ? "" : "s") + " left out";
}
}  // namespace

std::string ContentErrors::ToString() const {
    std::string s;
    for (auto& e : errors) s += e.ToString() + "\n";
    if (Omitted()) s += OmittedLine(Omitted()) + "\n";
    return s;
}

void ContentErrors::LogAll() const {
    for (auto& e : errors) Log::Error("Content error: " + e.ToString());
    if (Omitted()) Log::Error(OmittedLine(Omitted()));
}

namespace {
// Returns a reference to the pointer itself, so Get and Reset can replace the registry through it.
AssetRegistry*& Instance() {
    static AssetRegistry* r = nullptr;
    return r;
}
}  // namespace

// Never reset: a registry made after a reset must not repeat an old serial.
uint64_t AssetRegistry::NextSerial() {
    static uint64_t last = 0;
    // The first serial is 1, so a remembered 0 matches no registry.
    return ++last;
}

AssetRegistry& AssetRegistry::Get() {
    auto& r = Instance();
    if (!r) r = new AssetRegistry();
    return *r;
}

void AssetRegistry::Reset() {
    auto& r = Instance();
    if (!r) return;
    // Unload hooks run in reverse load order while all the assets still exist. Nothing is deleted
    // until the last hook is done, and Get still returns this registry in the meantime.
    for (auto it = r->assets.rbegin(); it != r->assets.rend(); ++it) (*it)->OnUnload();
    delete r;
    r = nullptr;
}

// The map is made on the first call, so types can register during static initialisation in
// whatever order that happens.
std::map<std::string, AssetRegistry::Factory>& AssetRegistry::Factories() {
    static std::map<std::string, Factory> f;
    return f;
}

std::unique_ptr<DataAsset> AssetRegistry::CreateFresh(const std::string& typeName) {
    auto it = Factories().find(typeName);
    if (it == Factories().end()) return nullptr;
    return it->second();
}

bool AssetRegistry::InFolder(const std::string& assetFolder, const std::string& wanted) {
    if (wanted.empty()) return true;
    if (assetFolder == wanted) return true;
    // The slash test keeps whole folder names apart: "Items" takes in "Items/Ores" but not
    // "ItemsOld".
    return assetFolder.size() > wanted.size() && assetFolder.compare(0, wanted.size(), wanted) == 0 &&
           assetFolder[wanted.size()] == '/';
}

DataAsset* AssetRegistry::FindAsset(const std::string& assetName) const {
    auto it = byName.find(assetName);
    if (it != byName.end()) return it->second;
    // Set only while Commit reads fields and validates. It lets an asset refer to one later in the
    // same batch, or two refer to each other, before either is registered.
    if (committing)
        for (auto& p : *committing)
            if (p.asset->name == assetName) return p.asset.get();
    return nullptr;
}

void AssetRegistry::AddLoaded(std::unique_ptr<DataAsset> a) {
    DataAsset* raw = a.get();
    // The first holder keeps the name. The newcomer is still owned and listed by type, but a
    // lookup by name does not reach it.
    if (byName.count(raw->name)) Log::Error("Duplicate asset name '" + raw->name + "'");
    else byName[raw->name] = raw;
    assets.push_back(std::move(a));
    // Renewed before the hook, so a hook that compares serials already sees the change.
    serial = NextSerial();
    raw->OnLoad();
}

bool AssetRegistry::ParseFile(const std::string& text, const std::string& file, const std::string& defaultFolder,
                              std::vector<Pending>& out, ContentErrors& errors) {
    auto parsed = ContentFiles::Parse(text, file, errors);
    if (!parsed) return false;
    Json& doc = *parsed;
    std::vector<Json> items;
    if (doc.is_array()) {
        for (auto& item : doc) items.push_back(std::move(item));
    } else if (doc.is_object()) {
        items.push_back(std::move(doc));
    } else {
        errors.Add(file, "", "expected an asset object or a list of them");
        return false;
    }
    // A bad item is noted and passed over rather than ending the loop, so one run reports the
    // problems of the whole file.
    bool ok = true;
    for (size_t i = 0; i < items.size(); ++i) {
        Json& item = items[i];
        // A list item is located by its index, such as "[2]", and a single object by nothing.
        // Moving the items out leaves the list an array, so the test still works here.
        std::string where = doc.is_array() ? "[" + std::to_string(i) + "]" : "";
        if (!item.is_object()) {
            errors.Add(file, where, "expected an asset object");
            ok = false;
            continue;
        }
        auto type = item.find("type");
        auto nm = item.find("name");
        if (type == item.end() || !type->is_string()) {
            errors.Add(file, where + "type", "missing asset type");
            ok = false;
            continue;
        }
        if (nm == item.end() || !nm->is_string() || nm->get<std::string>().empty()) {
            errors.Add(file, where + "name", "missing asset name");
            ok = false;
            continue;
        }
        auto asset = CreateFresh(type->get<std::string>());
        if (!asset) {
            errors.Add(file, where + "type", "unknown type '" + type->get<std::string>() + "'");
            ok = false;
            continue;
        }
        asset->name = nm->get<std::string>();
        asset->folder = defaultFolder;
        if (auto f = item.find("folder"); f != item.end()) {
            if (f->is_string()) asset->folder = f->get<std::string>();
            else errors.Add(file, where + "folder", "expected a text");
        }
        Json fields = Json::object();
        // The three header keys are taken out because Commit reports keys that no field reads as
        // unknown.
        for (auto it = item.begin(); it != item.end(); ++it)
            if (it.key() != "type" && it.key() != "name" && it.key() != "folder") fields[it.key()] = it.value();
        out.push_back({std::move(asset), std::move(fields), file});
    }
    return ok;
}

bool AssetRegistry::Commit(std::vector<Pending>& pending, ContentErrors& errors) {
    // The caller's list may already hold errors, so success is judged by growth. Count also
    // includes errors past the reporting limit, so this works when the list is full.
    size_t before = errors.Count();
    // Names must be unique, against what is loaded and within the batch.
    std::map<std::string, std::string> seen;
    for (auto& p : pending) {
        const std::string& n = p.asset->name;
        if (byName.count(n)) errors.Add(p.file, "name", "duplicate asset name '" + n + "'");
        else if (seen.count(n)) errors.Add(p.file, "name", "duplicate asset name '" + n + "' (also in " + seen[n] + ")");
        else seen[n] = p.file;
    }
    // Stops before any field is read, because references are resolved by name and need one owner
    // per name.
    if (errors.Count() != before) return false;
    committing = &pending;
    for (auto& p : pending) {
        FieldVisitor v(View(p.fields), p.file, &errors, this);
        v.path = p.asset->name;
        p.asset->Describe(v);
        // A key that Describe never asked for is an error, which catches a misspelt field name.
        for (auto& k : v.UnusedKeys()) v.Error(k, "unknown field");
    }
    // Validation waits until the fields of the whole batch were read without error, so checks do
    // not run on half-filled assets.
    if (errors.Count() == before)
        for (auto& p : pending) {
            ContentErrors found;
            p.asset->Validate(found);
            errors.AddFrom(found, p.file, p.asset->name);
        }
    // Must be cleared before the assets are moved out below, since FindAsset reads the name
    // through each pending pointer, and before the caller's batch goes away.
    committing = nullptr;
    if (errors.Count() != before) return false;
    // Hooks run once every asset has its values.
    std::vector<DataAsset*> added;
    for (auto& p : pending) {
        byName[p.asset->name] = p.asset.get();
        added.push_back(p.asset.get());
        assets.push_back(std::move(p.asset));
    }
    serial = NextSerial();
    // Walks its own list because a hook may create further assets, which grows the registry's
    // vector and would invalidate an iteration over it.
    for (auto* a : added) a->OnLoad();
    return true;
}

bool AssetRegistry::LoadText(const std::string& text, const std::string& file, ContentErrors& errors) {
    std::vector<Pending> pending;
    if (!ParseFile(text, file, "", pending, errors)) return false;
    return Commit(pending, errors);
}

bool AssetRegistry::LoadDirectory(const std::string& contentDir, ContentErrors& errors) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        errors.Add(contentDir, "", "content folder not found");
        return false;
    }
    // Locale string tables are not assets; the text module reads them.
    size_t before = errors.Count();
    auto files = ContentFiles::List(contentDir, errors, "locales");
    // A listing error already rules out the load, but the files found are still read and parsed so
    // their errors are reported too.
    bool ok = errors.Count() == before;
    std::vector<Pending> pending;
    for (auto& rel : files) {
        auto text = ContentFiles::Read(Files::Join(contentDir, rel), rel, errors);
        if (!text) {
            ok = false;
            continue;
        }
        // "items/ores/a.json" gives "items/ores", and a file at the top gives an empty folder.
        std::string folder = fs::path(rel).parent_path().generic_string();
        // ParseFile stands on the left of the &&, so it runs even after an earlier file has
        // failed.
        ok = ParseFile(*text, rel, folder, pending, errors) && ok;
    }
    if (!ok) return false;
    // The files are committed as one batch, so references between them do not depend on file
    // order.
    return Commit(pending, errors);
}

}  // namespace engine
