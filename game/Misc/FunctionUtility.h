#pragma once
// Dictionary add and get that tolerate a missing dictionary or key, a delayed
// action on a behaviour, and hierarchy paths for diagnostics.
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace game {

class FunctionUtility {
public:
    // Adds the pair when the dictionary and the key are given. A key already
    // present is logged and the dictionary left unchanged.
    template <class Dict, class K, class V>
    static void AddSafe(Dict* dict, const K& key, V&& value) {
        if (!dict || IsMissing(key)) return;
        if (!dict->try_emplace(key, std::forward<V>(value)).second)
            engine::Log::Error("An item with the same key has already been added. Key: " + KeyText(key));
    }
    template <class Dict, class K, class V>
    static void AddSafe(Dict& dict, const K& key, V&& value) {
        AddSafe(&dict, key, std::forward<V>(value));
    }

    // The key's value, or defaultValue when the dictionary or key is missing
    // or the key is absent.
    template <class Dict, class K, class V>
    static typename Dict::mapped_type GetSafe(const Dict* dict, const K& key, const V& defaultValue) {
        if (!dict || IsMissing(key)) return defaultValue;
        auto it = dict->find(key);
        return it != dict->end() ? it->second : defaultValue;
    }
    template <class Dict, class K, class V>
    static typename Dict::mapped_type GetSafe(const Dict& dict, const K& key, const V& defaultValue) {
        return GetSafe(&dict, key, defaultValue);
    }

    // When the behaviour is active and enabled, starts on it a routine that
    // waits `time` seconds of game time, then runs `action` (when given).
    // Otherwise starts nothing and returns an empty handle. The routine dies
    // without the action when the behaviour is disabled or destroyed first.
    static engine::RoutineHandle ActionAfterTime(engine::Behaviour* behaviour, float time, std::function<void()> action);
    static engine::Routine ActionAfterTime(float time, std::function<void()> action);

    // "NULL" for none, "/Root" for a root, "/Root/Child/Leaf" deeper down.
    static std::string GetPath(const engine::Transform* current);
    // The object's path, "/" and the component's full type name; empty for a
    // missing or destroyed component. Never fails outward.
    static std::string GetPath(const engine::Component* component);

private:
    template <class K>
    static bool IsMissing(const K& key) {
        if constexpr (std::is_pointer_v<K> || std::is_null_pointer_v<K>) return key == nullptr;
        else return false;
    }
    template <class K>
    static std::string KeyText(const K& key) {
        if constexpr (requires(std::ostream& os) { os << key; }) {
            std::ostringstream os;
            os << key;
            return os.str();
        } else {
            return "(unprintable)";
        }
    }
};

}  // namespace game
