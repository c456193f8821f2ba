#pragma once
// Loads content/ at start, creates every asset by type name, then resolves
// references by asset name once every asset exists, validates, and runs the
// load hooks. A content error names the file and the field.
//
// Content file: one asset object or an array of them:
//   { "type": "IntVariable", "name": "PlayerHealth", "folder": "...", "value": 3 }
// "folder" defaults to the file's folder relative to content/.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentErrors.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace engine {

class AssetRegistry : public AssetResolver {
public:
    using Factory = std::function<std::unique_ptr<DataAsset>()>;

    static AssetRegistry& Get();
    // Unloads every asset (running unload hooks) and starts empty. Type
    // registrations stay.
    static void Reset();

    template <class T>
    static bool RegisterType() {
        Factories()[T::kTypeName] = [] { return std::unique_ptr<DataAsset>(new T()); };
        return true;
    }
    static bool IsTypeRegistered(const std::string& typeName) { return Factories().count(typeName) > 0; }

    // Loads every .json under `contentDir`. Returns false (and fills `errors`)
    // on any content error; nothing is loaded then.
    bool LoadDirectory(const std::string& contentDir, ContentErrors& errors);
    // Loads assets from JSON text, as if from `file` (tests, tools).
    bool LoadText(const std::string& text, const std::string& file, ContentErrors& errors);

    // Code-created assets (tests, defaults). Runs the load hook.
    template <class T>
    T* Create(const std::string& assetName, const std::string& assetFolder = {}) {
        auto a = std::make_unique<T>();
        a->name = assetName;
        a->folder = assetFolder;
        T* raw = a.get();
        AddLoaded(std::move(a));
        return raw;
    }

    DataAsset* FindAsset(const std::string& assetName) const override;
    template <class T>
    T* Find(const std::string& assetName) const {
        return dynamic_cast<T*>(FindAsset(assetName));
    }
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (auto& a : assets)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }
    // Every asset of a type in a resource folder, in load order.
    template <class T>
    std::vector<T*> LoadAll(const std::string& resourceFolder) const {
        std::vector<T*> out;
        for (auto& a : assets)
            if (auto* t = dynamic_cast<T*>(a.get()); t && InFolder(a->folder, resourceFolder)) out.push_back(t);
        return out;
    }
    size_t Count() const { return assets.size(); }
    // Changes whenever an asset is added or the registry is made anew, so
    // what code remembers of looked-up assets can tell when to look again.
    uint64_t Serial() const { return serial; }

    // A fresh throwaway instance by type name: code defaults, no hooks.
    static std::unique_ptr<DataAsset> CreateFresh(const std::string& typeName);
    template <class T>
    static std::unique_ptr<T> CreateFresh() {
        return std::unique_ptr<T>(new T());
    }

private:
    struct Pending;  // an asset read from a file, fields not yet applied
    static std::map<std::string, Factory>& Factories();
    static bool InFolder(const std::string& assetFolder, const std::string& wanted);
    void AddLoaded(std::unique_ptr<DataAsset> a);
    bool ParseFile(const std::string& text, const std::string& file, const std::string& defaultFolder,
                   std::vector<Pending>& out, ContentErrors& errors);
    bool Commit(std::vector<Pending>& pending, ContentErrors& errors);

    static uint64_t NextSerial();
    std::vector<std::unique_ptr<DataAsset>> assets;
    std::map<std::string, DataAsset*> byName;
    uint64_t serial = NextSerial();
    // Names being committed, visible to the resolver during a load.
    const std::vector<Pending>* committing = nullptr;
};

}  // namespace engine
