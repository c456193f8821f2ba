#include "engine/core/Prefs.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

struct Store {
    bool loaded = false;
    Json values = Json::object();
};

Store& S() {
    static Store s;
    return s;
}

Store& Loaded() {
    Store& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.values = Json::object();
    std::string path = Prefs::FilePath();
    if (!Files::Exists(path)) return s;
    std::string err;
    auto text = Files::ReadText(path, &err, 4u * 1024u * 1024u);
    if (text) {
        Json j = Json::parse(*text, nullptr, false);
        if (!j.is_discarded() && j.is_object()) {
            s.values = std::move(j);
            return s;
        }
        err = "not a JSON object";
    }
    // Keep the damaged file for inspection rather than overwriting it later.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    Files::Move(path, aside);
    Log::Warning("Preferences file " + path + " could not be read (" + err + "); starting with empty preferences, the old file was kept as " + aside);
    return s;
}

bool Write() {
    if (!Files::DataFolderUsable()) return false;  // reported once at start
    std::string path = Prefs::FilePath();
    if (auto r = Files::CreateDirectories(Files::Parent(path)); !r) {
        Log::Error("Could not save preferences: " + r.error);
        return false;
    }
    if (auto r = Files::WriteAtomic(path, Loaded().values.dump(2) + "\n"); !r) {
        Log::Error("Could not save preferences: " + r.error);
        return false;
    }
    return true;
}

}  // namespace

std::string Prefs::FilePath() { return Files::Join(Files::DataPath(), "prefs.json"); }

bool Prefs::HasKey(const std::string& key) { return Loaded().values.contains(key); }

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Prefs::GetInt(const std::string& key, int fallback) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return fallback;
    auto n = it->get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return fallback;
    return static_cast<int>(n);
}

float Prefs::GetFloat(const std::string& key, float fallback) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) return fallback;
    float f = it->get<float>();
    return std::isfinite(f) ? f : fallback;
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
    Loaded().values[key] = value;
    return Write();
}
bool Prefs::SetInt(const std::string& key, int value) {
    Loaded().values[key] = value;
    return Write();
}
bool Prefs::SetFloat(const std::string& key, float value) {
    Loaded().values[key] = value;
    return Write();
}
bool Prefs::DeleteKey(const std::string& key) {
    if (Loaded().values.erase(key) == 0) return true;
    return Write();
}
bool Prefs::DeleteAll() {
    Loaded().values = Json::object();
    return Write();
}
bool Prefs::Save() { return Write(); }

void Prefs::Reset() { S() = Store{}; }

QUELMIRE_STATIC_RESET(Prefs) { Prefs::Reset(); }

}  // namespace engine
