#pragma once
// Walks an asset's configured fields against a JSON object, reading content
// into them or writing them out. Field types are handled by FieldTraits<T>;
// add a specialisation for a new value type.
//
//   void Describe(FieldVisitor& v) override {
//       v.Field("value", value);            // plain values, enums, vectors, lists
//       v.Field("changeEvent", changeEvent); // DataAsset* references by asset name
//       v.Field("pools", pools);            // lists of structs with Describe()
//   }
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/ContentErrors.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Clock.h"
#include "engine/core/Vector.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Enum name tables: specialise to make an enum readable by name.
//   template <> struct EnumNames<Rarity> { static constexpr std::pair<Rarity, const char*> values[] = {...}; };
template <class E>
struct EnumNames;

template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::values)>> : std::true_type {};

template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(std::declval<T&>().Describe(std::declval<class FieldVisitor&>()))>> : std::true_type {};

template <class E>
const char* EnumToName(E e) {
    for (auto& [v, n] : EnumNames<E>::values)
        if (v == e) return n;
    return nullptr;
}
template <class E>
bool EnumFromName(const std::string& name, E& out) {
    for (auto& [v, n] : EnumNames<E>::values)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

// Resolves asset references while reading.
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    virtual DataAsset* FindAsset(const std::string& assetName) const = 0;
};

class FieldVisitor {
public:
    enum class Mode { Read, Write };

    // Reading: fields missing from `json` keep their code defaults.
    FieldVisitor(Mode mode, Json& json, std::string file, ContentErrors* errors, const AssetResolver* resolver = nullptr)
        : mode(mode), json(json), file(std::move(file)), errors(errors), resolver(resolver) {}

    bool Reading() const { return mode == Mode::Read; }
    bool Writing() const { return mode == Mode::Write; }

    template <class T>
    void Field(const char* fieldName, T& value);

    // Keys of the object that no Field() call consumed (reading).
    std::vector<std::string> UnusedKeys() const {
        std::vector<std::string> out;
        if (!json.is_object()) return out;
        for (auto it = json.begin(); it != json.end(); ++it)
            if (!used.count(it.key())) out.push_back(it.key());
        return out;
    }
    void MarkUsed(const std::string& key) { used.insert(key); }

    // Reports a bad value at `fieldName` (prefixed with this visitor's path).
    void Error(const std::string& fieldName, const std::string& message) {
        if (errors) errors->Add(file, Path(fieldName), message);
    }
    std::string Path(const std::string& fieldName) const { return path.empty() ? fieldName : path + "." + fieldName; }

    Json& JsonObject() { return json; }
    const std::string& File() const { return file; }
    ContentErrors* Errors() const { return errors; }
    const AssetResolver* Resolver() const { return resolver; }
    Mode GetMode() const { return mode; }
    std::string path;

private:
    Mode mode;
    Json& json;
    std::string file;
    ContentErrors* errors;
    const AssetResolver* resolver;
    std::set<std::string> used;
};

// Per-type reading and writing. `v` gives the file, errors and resolver.
template <class T, class = void>
struct FieldTraits;

template <class T>
void ReadValue(FieldVisitor& v, const std::string& field, const Json& j, T& out) {
    FieldTraits<T>::Read(v, field, j, out);
}
template <class T>
Json WriteValue(const T& value) {
    return FieldTraits<T>::Write(value);
}

template <>
struct FieldTraits<bool> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, bool& out) {
        if (j.is_boolean()) out = j.get<bool>();
        else v.Error(f, "expected true or false");
    }
    static Json Write(bool b) { return b; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, T& out) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return v.Error(f, "number out of range");
                out = static_cast<T>(u);
            } else {
                auto s = j.get<int64_t>();
                if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                    return v.Error(f, "number out of range");
                out = static_cast<T>(s);
            }
        } else {
            v.Error(f, "expected a whole number");
        }
    }
    static Json Write(T x) { return x; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, T& out) {
        if (j.is_number()) out = j.get<T>();
        else v.Error(f, "expected a number");
    }
    static Json Write(T x) { return x; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, std::string& out) {
        if (j.is_string()) out = j.get<std::string>();
        else v.Error(f, "expected a text");
    }
    static Json Write(const std::string& s) { return s; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, E& out) {
        if constexpr (HasEnumNames<E>::value) {
            if (j.is_string()) {
                if (!EnumFromName(j.get<std::string>(), out)) v.Error(f, "unknown value '" + j.get<std::string>() + "'");
                return;
            }
        }
        if (j.is_number_integer()) out = static_cast<E>(j.get<int64_t>());
        else v.Error(f, "expected an enumeration name or number");
    }
    static Json Write(E e) {
        if constexpr (HasEnumNames<E>::value) {
            if (const char* n = EnumToName(e)) return n;
        }
        return static_cast<int64_t>(e);
    }
};

namespace field_detail {
inline bool ReadFloats(FieldVisitor& v, const std::string& f, const Json& j, float* out, size_t n, const char* const* keys) {
    if (j.is_array() && j.size() == n) {
        for (size_t i = 0; i < n; ++i) {
            if (!j[i].is_number()) { v.Error(f, "expected numbers"); return false; }
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < n; ++i) {
            auto it = j.find(keys[i]);
            if (it != j.end()) {
                if (!it->is_number()) { v.Error(f, "expected numbers"); return false; }
                out[i] = it->get<float>();
            }
        }
        return true;
    }
    v.Error(f, "expected an array of " + std::to_string(n) + " numbers");
    return false;
}
}  // namespace field_detail

template <>
struct FieldTraits<Vector2> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, Vector2& out) {
        static const char* const k[] = {"x", "y"};
        field_detail::ReadFloats(v, f, j, &out.x, 2, k);
    }
    static Json Write(const Vector2& p) { return Json::array({p.x, p.y}); }
};
template <>
struct FieldTraits<Vector3> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, Vector3& out) {
        static const char* const k[] = {"x", "y", "z"};
        field_detail::ReadFloats(v, f, j, &out.x, 3, k);
    }
    static Json Write(const Vector3& p) { return Json::array({p.x, p.y, p.z}); }
};
template <>
struct FieldTraits<Vector2Int> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, Vector2Int& out) {
        if (j.is_array() && j.size() == 2 && j[0].is_number_integer() && j[1].is_number_integer()) {
            out = {j[0].get<int>(), j[1].get<int>()};
        } else {
            v.Error(f, "expected two whole numbers");
        }
    }
    static Json Write(const Vector2Int& p) { return Json::array({p.x, p.y}); }
};
template <>
struct FieldTraits<Color> {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, Color& out) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
                try {
                    auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
                    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
                    return;
                } catch (...) {
                }
            }
            v.Error(f, "expected a colour like \"#RRGGBB\"");
            return;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float c[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return v.Error(f, "expected numbers");
                c[i] = j[i].get<float>();
            }
            out = {c[0], c[1], c[2], c[3]};
            return;
        }
        v.Error(f, "expected a colour");
    }
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// Dates as ISO 8601 text ("2026-12-27T15:49:29.5+01:00").
template <>
struct FieldTraits<DateTime> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, DateTime& out) {
        if (j.is_string())
            if (auto t = DateTime::ParseIso8601(j.get<std::string>())) {
                out = *t;
                return;
            }
        v.Error(f, "expected a date like \"2026-01-31T12:00:00+01:00\"");
    }
    static Json Write(const DateTime& t) { return t.ToIso8601(); }
};

// Optional values: null is "none".
template <class T>
struct FieldTraits<std::optional<T>> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, std::optional<T>& out) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        T value{};
        size_t before = v.Errors() ? v.Errors()->Count() : 0;
        FieldTraits<T>::Read(v, f, j, value);
        if (!v.Errors() || v.Errors()->Count() == before) out = std::move(value);
    }
    static Json Write(const std::optional<T>& o) { return o ? FieldTraits<T>::Write(*o) : Json(nullptr); }
};

// References to other assets, by asset name. null or absent: no reference.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, T*& out) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) return v.Error(f, "expected an asset name");
        if (!v.Resolver()) return;
        DataAsset* a = v.Resolver()->FindAsset(j.get<std::string>());
        if (!a) return v.Error(f, "missing reference '" + j.get<std::string>() + "'");
        T* t = dynamic_cast<T*>(a);
        if (!t) return v.Error(f, "'" + j.get<std::string>() + "' is a " + a->TypeName() + ", not a " + T::kTypeName);
        out = t;
    }
    static Json Write(T* const& a) { return a ? Json(a->name) : Json(nullptr); }
};

// Nested records with their own Describe().
template <class T>
struct FieldTraits<T, std::enable_if_t<HasDescribe<T>::value && !std::is_base_of_v<DataAsset, T>>> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, T& out) {
        if (!j.is_object()) return v.Error(f, "expected an object");
        Json copy = j;
        FieldVisitor inner(FieldVisitor::Mode::Read, copy, v.File(), v.Errors(), v.Resolver());
        inner.path = v.Path(f);
        out.Describe(inner);
        for (auto& k : inner.UnusedKeys()) inner.Error(k, "unknown field");
    }
    static Json Write(const T& value) {
        Json j = Json::object();
        FieldVisitor inner(FieldVisitor::Mode::Write, j, {}, nullptr);
        const_cast<T&>(value).Describe(inner);
        return j;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, std::vector<T>& out) {
        if (!j.is_array()) return v.Error(f, "expected a list");
        std::vector<T> result;
        result.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            ReadValue(v, f + "[" + std::to_string(i) + "]", j[i], item);
            result.push_back(std::move(item));
        }
        out = std::move(result);
    }
    static Json Write(const std::vector<T>& list) {
        Json j = Json::array();
        for (auto& item : list) j.push_back(WriteValue(item));
        return j;
    }
};

// Dictionaries keyed by text or by enumeration name.
template <class K, class V>
struct FieldTraits<std::map<K, V>> {
    static void Read(FieldVisitor& v, const std::string& f, const Json& j, std::map<K, V>& out) {
        if (!j.is_object()) return v.Error(f, "expected an object");
        std::map<K, V> result;
        for (auto it = j.begin(); it != j.end(); ++it) {
            K key{};
            if constexpr (std::is_same_v<K, std::string>) {
                key = it.key();
            } else if constexpr (std::is_enum_v<K>) {
                if (!EnumFromName(it.key(), key)) {
                    v.Error(f + "." + it.key(), "unknown key");
                    continue;
                }
            } else {
                static_assert(std::is_same_v<K, std::string>, "map keys are texts or named enums");
            }
            V value{};
            ReadValue(v, f + "." + it.key(), it.value(), value);
            result.emplace(std::move(key), std::move(value));
        }
        out = std::move(result);
    }
    static Json Write(const std::map<K, V>& m) {
        Json j = Json::object();
        for (auto& [k, val] : m) {
            if constexpr (std::is_same_v<K, std::string>) j[k] = WriteValue(val);
            else j[EnumToName(k)] = WriteValue(val);
        }
        return j;
    }
};

template <class T>
void FieldVisitor::Field(const char* fieldName, T& value) {
    if (mode == Mode::Write) {
        json[fieldName] = FieldTraits<T>::Write(value);
        return;
    }
    used.insert(fieldName);
    if (!json.is_object()) return;
    auto it = json.find(fieldName);
    if (it == json.end()) return;  // keeps the code default
    FieldTraits<T>::Read(*this, fieldName, *it, value);
}

}  // namespace engine
