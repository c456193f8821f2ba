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
//
// JSON values are seen here only through JsonView and JsonSlot, so the headers
// of data assets stay free of the JSON library; code that holds a document
// itself includes engine/assets/Json.h.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/ContentErrors.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Clock.h"
#include "engine/core/Vector.h"

namespace engine {

struct JsonAccess;  // engine/assets/Json.h: views and slots of a document

// One JSON value, read-only. An empty view (a key that is not there) answers
// false to every Is...() question.
class JsonView {
public:
    JsonView() = default;

    bool Exists() const { return node != nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;
    bool IsUnsigned() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    bool Bool() const;
    int64_t Int() const;
    uint64_t UInt() const;
    double Number() const;
    float Float() const;
    std::string String() const;

    // Elements of an array or members of an object.
    size_t Size() const;
    JsonView operator[](size_t i) const;
    // Members in document order.
    const std::string& KeyAt(size_t i) const;
    JsonView ValueAt(size_t i) const;
    JsonView Find(const std::string& key) const;

    std::string Dump() const;

private:
    friend class JsonSlot;
    friend class FieldVisitor;
    friend struct JsonAccess;
    explicit JsonView(const void* n) : node(n) {}
    const void* node = nullptr;
};

// A place to write one JSON value. A slot handed out by Append() or Member()
// is good until the next Append() or Member() on the same parent.
class JsonSlot {
public:
    void SetNull();
    void SetBool(bool b);
    void SetInt(int64_t x);
    void SetUInt(uint64_t x);
    void SetNumber(double x);
    void SetString(const std::string& s);
    // Empty containers, replacing what was there.
    void MakeArray();
    void MakeObject();
    JsonSlot Append();
    JsonSlot Member(const std::string& key);
    JsonView View() const { return JsonView(node); }

private:
    friend class FieldVisitor;
    friend struct JsonAccess;
    explicit JsonSlot(void* n) : node(n) {}
    void* node;
};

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

// Bounds a read number must keep, both ends included, so prices, counts, hit
// points, durations and weights are checked where they are declared:
//   v.Field("itemValue", itemValue, FieldRange::AtLeast(0));
//   v.Field("count", count, FieldRange::AtLeast(0).Ordered());  // [min, max]
// Pairs and lists are checked element by element; Ordered() also refuses a
// pair whose first number exceeds its second.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool ordered = false;

    static FieldRange AtLeast(double lo) { return {lo, std::numeric_limits<double>::infinity(), false}; }
    static FieldRange Between(double lo, double hi) { return {lo, hi, false}; }
    FieldRange Ordered() const { return {min, max, true}; }
};


class FieldVisitor {
public:
    enum class Mode { Read, Write };

    // Reading: fields missing from `json` keep their code defaults.
    FieldVisitor(Mode mode, JsonSlot json, std::string file, ContentErrors* errors, const AssetResolver* resolver = nullptr)
        : mode(mode), json(json.node), file(std::move(file)), errors(errors), resolver(resolver) {}
    // Reads only.
    FieldVisitor(JsonView json, std::string file, ContentErrors* errors, const AssetResolver* resolver = nullptr)
        : mode(Mode::Read), json(const_cast<void*>(json.node)), file(std::move(file)), errors(errors), resolver(resolver) {}

    bool Reading() const { return mode == Mode::Read; }
    bool Writing() const { return mode == Mode::Write; }

    template <class T>
    void Field(const char* fieldName, T& value);
    // Reads as above, then refuses a value outside `range` (see FieldRange).
    template <class T>
    void Field(const char* fieldName, T& value, const FieldRange& range);

    // Keys of the object that no Field() call consumed (reading).
    std::vector<std::string> UnusedKeys() const;
    void MarkUsed(const std::string& key) { used.insert(key); }

    // Reports a bad value at `fieldName` (prefixed with this visitor's path).
    void Error(const std::string& fieldName, const std::string& message) {
        if (errors) errors->Add(file, Path(fieldName), message);
    }
    std::string Path(const std::string& fieldName) const { return path.empty() ? fieldName : path + "." + fieldName; }

    JsonView Object() const { return JsonView(json); }
    const std::string& File() const { return file; }
    ContentErrors* Errors() const { return errors; }
    const AssetResolver* Resolver() const { return resolver; }
    Mode GetMode() const { return mode; }
    std::string path;

private:
    JsonSlot Slot() const { return JsonSlot(json); }

    Mode mode;
    void* json;
    std::string file;
    ContentErrors* errors;
    const AssetResolver* resolver;
    std::set<std::string> used;
};

namespace field_detail {
// A number that fits a 32-bit float; anything larger is refused, never
// converted (that would be undefined).
bool ReadFloat(FieldVisitor& v, const std::string& f, JsonView j, float& out);
// Why `value` breaks `range` ("must be at least 0, got -5"), or empty.
std::string RangeProblem(double value, const char* text, const FieldRange& range);
std::string NumberText(double value);
std::string NumberText(float value);

template <class T>
void CheckRange(FieldVisitor& v, const std::string& f, const T& value, const FieldRange& r) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        std::string text = std::is_same_v<T, float> ? NumberText(static_cast<float>(value)) : NumberText(static_cast<double>(value));
        if (auto why = RangeProblem(static_cast<double>(value), text.c_str(), r); !why.empty()) v.Error(f, why);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector2Int>) {
        size_t before = v.Errors() ? v.Errors()->Count() : 0;
        CheckRange(v, f + "[0]", value.x, FieldRange{r.min, r.max, false});
        CheckRange(v, f + "[1]", value.y, FieldRange{r.min, r.max, false});
        bool clean = !v.Errors() || v.Errors()->Count() == before;
        if (r.ordered && clean && value.x > value.y)
            v.Error(f, "is an inverted range: " + NumberText(static_cast<double>(value.x)) + " is above " +
                           NumberText(static_cast<double>(value.y)));
    } else if constexpr (requires { value.size(); value.begin()->second; }) {
        for (auto& [key, item] : value) {
            if constexpr (std::is_enum_v<std::decay_t<decltype(key)>>) {
                const char* n = EnumToName(key);
                CheckRange(v, f + "." + (n ? n : std::to_string(static_cast<int64_t>(key))), item, r);
            } else {
                CheckRange(v, f + "." + key, item, r);
            }
        }
    } else if constexpr (requires { value.size(); value[0]; }) {
        for (size_t i = 0; i < value.size(); ++i) CheckRange(v, f + "[" + std::to_string(i) + "]", value[i], r);
    } else {
        static_assert(sizeof(T) == 0, "ranges apply to numbers, pairs, lists and dictionaries of them");
    }
}
}  // namespace field_detail

// Per-type reading and writing. `v` gives the file, errors and resolver.
template <class T, class = void>
struct FieldTraits;

template <class T>
void ReadValue(FieldVisitor& v, const std::string& field, JsonView j, T& out) {
    FieldTraits<T>::Read(v, field, j, out);
}
template <class T>
void WriteValue(const T& value, JsonSlot out) {
    FieldTraits<T>::Write(value, out);
}

template <>
struct FieldTraits<bool> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, bool& out) {
        if (j.IsBool()) out = j.Bool();
        else v.Error(f, "expected true or false");
    }
    static void Write(bool b, JsonSlot out) { out.SetBool(b); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, T& out) {
        if (j.IsInteger()) {
            if (j.IsUnsigned()) {
                auto u = j.UInt();
                if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return v.Error(f, "number out of range");
                out = static_cast<T>(u);
            } else {
                auto s = j.Int();
                if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                    return v.Error(f, "number out of range");
                out = static_cast<T>(s);
            }
        } else {
            v.Error(f, "expected a whole number");
        }
    }
    static void Write(T x, JsonSlot out) {
        if constexpr (std::is_signed_v<T>) out.SetInt(static_cast<int64_t>(x));
        else out.SetUInt(static_cast<uint64_t>(x));
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, T& out) {
        if constexpr (std::is_same_v<T, float>) {
            field_detail::ReadFloat(v, f, j, out);
        } else {
            if (!j.IsNumber()) return v.Error(f, "expected a number");
            out = static_cast<T>(j.Number());
        }
    }
    static void Write(T x, JsonSlot out) { out.SetNumber(static_cast<double>(x)); }
};

template <>
struct FieldTraits<std::string> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, std::string& out) {
        if (j.IsString()) out = j.String();
        else v.Error(f, "expected a text");
    }
    static void Write(const std::string& s, JsonSlot out) { out.SetString(s); }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, E& out) {
        if constexpr (HasEnumNames<E>::value) {
            if (j.IsString()) {
                if (!EnumFromName(j.String(), out)) v.Error(f, "unknown value '" + j.String() + "'");
                return;
            }
        }
        if (j.IsInteger()) out = static_cast<E>(j.Int());
        else v.Error(f, "expected an enumeration name or number");
    }
    static void Write(E e, JsonSlot out) {
        if constexpr (HasEnumNames<E>::value) {
            if (const char* n = EnumToName(e)) return out.SetString(n);
        }
        out.SetInt(static_cast<int64_t>(e));
    }
};

namespace field_detail {
bool ReadFloats(FieldVisitor& v, const std::string& f, JsonView j, float* out, size_t n, const char* const* keys);
void WriteFloats(const float* values, size_t n, JsonSlot out);
}  // namespace field_detail

template <>
struct FieldTraits<Vector2> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, Vector2& out) {
        static const char* const k[] = {"x", "y"};
        field_detail::ReadFloats(v, f, j, &out.x, 2, k);
    }
    static void Write(const Vector2& p, JsonSlot out) { field_detail::WriteFloats(&p.x, 2, out); }
};
template <>
struct FieldTraits<Vector3> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, Vector3& out) {
        static const char* const k[] = {"x", "y", "z"};
        field_detail::ReadFloats(v, f, j, &out.x, 3, k);
    }
    static void Write(const Vector3& p, JsonSlot out) { field_detail::WriteFloats(&p.x, 3, out); }
};
template <>
struct FieldTraits<Vector2Int> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, Vector2Int& out);
    static void Write(const Vector2Int& p, JsonSlot out);
};
template <>
struct FieldTraits<Color> {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, Color& out);
    static void Write(const Color& c, JsonSlot out) { field_detail::WriteFloats(&c.r, 4, out); }
};

// Dates as ISO 8601 text ("2026-12-27T15:49:29.5+01:00").
template <>
struct FieldTraits<DateTime> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, DateTime& out);
    static void Write(const DateTime& t, JsonSlot out) { out.SetString(t.ToIso8601()); }
};

// Optional values: null is "none".
template <class T>
struct FieldTraits<std::optional<T>> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, std::optional<T>& out) {
        if (j.IsNull()) {
            out.reset();
            return;
        }
        T value{};
        size_t before = v.Errors() ? v.Errors()->Count() : 0;
        FieldTraits<T>::Read(v, f, j, value);
        if (!v.Errors() || v.Errors()->Count() == before) out = std::move(value);
    }
    static void Write(const std::optional<T>& o, JsonSlot out) {
        if (o) FieldTraits<T>::Write(*o, out);
        else out.SetNull();
    }
};

// References to other assets, by asset name. null or absent: no reference.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, T*& out) {
        if (j.IsNull()) {
            out = nullptr;
            return;
        }
        if (!j.IsString()) return v.Error(f, "expected an asset name");
        if (!v.Resolver()) return;
        const std::string assetName = j.String();
        DataAsset* a = v.Resolver()->FindAsset(assetName);
        if (!a) return v.Error(f, "missing reference '" + assetName + "'");
        T* t = dynamic_cast<T*>(a);
        if (!t) return v.Error(f, "'" + assetName + "' is a " + a->TypeName() + ", not a " + T::kTypeName);
        out = t;
    }
    static void Write(T* const& a, JsonSlot out) {
        if (a) out.SetString(a->name);
        else out.SetNull();
    }
};

// Nested records with their own Describe().
template <class T>
struct FieldTraits<T, std::enable_if_t<HasDescribe<T>::value && !std::is_base_of_v<DataAsset, T>>> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, T& out) {
        if (!j.IsObject()) return v.Error(f, "expected an object");
        FieldVisitor inner(j, v.File(), v.Errors(), v.Resolver());
        inner.path = v.Path(f);
        out.Describe(inner);
        for (auto& k : inner.UnusedKeys()) inner.Error(k, "unknown field");
    }
    static void Write(const T& value, JsonSlot out) {
        out.MakeObject();
        FieldVisitor inner(FieldVisitor::Mode::Write, out, {}, nullptr);
        const_cast<T&>(value).Describe(inner);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, std::vector<T>& out) {
        if (!j.IsArray()) return v.Error(f, "expected a list");
        std::vector<T> result;
        result.reserve(j.Size());
        for (size_t i = 0; i < j.Size(); ++i) {
            T item{};
            ReadValue(v, f + "[" + std::to_string(i) + "]", j[i], item);
            result.push_back(std::move(item));
        }
        out = std::move(result);
    }
    static void Write(const std::vector<T>& list, JsonSlot out) {
        out.MakeArray();
        for (auto& item : list) WriteValue(item, out.Append());
    }
};

// Dictionaries keyed by text or by enumeration name.
template <class K, class V>
struct FieldTraits<std::map<K, V>> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, std::map<K, V>& out) {
        if (!j.IsObject()) return v.Error(f, "expected an object");
        std::map<K, V> result;
        for (size_t i = 0; i < j.Size(); ++i) {
            const std::string& name = j.KeyAt(i);
            K key{};
            if constexpr (std::is_same_v<K, std::string>) {
                key = name;
            } else if constexpr (std::is_enum_v<K>) {
                if (!EnumFromName(name, key)) {
                    v.Error(f + "." + name, "unknown key");
                    continue;
                }
            } else {
                static_assert(std::is_same_v<K, std::string>, "map keys are texts or named enums");
            }
            V value{};
            ReadValue(v, f + "." + name, j.ValueAt(i), value);
            result.emplace(std::move(key), std::move(value));
        }
        out = std::move(result);
    }
    static void Write(const std::map<K, V>& m, JsonSlot out) {
        out.MakeObject();
        for (auto& [k, val] : m) {
            if constexpr (std::is_same_v<K, std::string>) {
                WriteValue(val, out.Member(k));
            } else {
                const char* n = EnumToName(k);
                WriteValue(val, out.Member(n ? n : std::to_string(static_cast<int64_t>(k))));
            }
        }
    }
};

template <class T>
void FieldVisitor::Field(const char* fieldName, T& value) {
    if (mode == Mode::Write) {
        FieldTraits<T>::Write(value, Slot().Member(fieldName));
        return;
    }
    used.insert(fieldName);
    JsonView object(json);
    if (!object.IsObject()) return;
    JsonView it = object.Find(fieldName);
    if (!it.Exists()) return;  // keeps the code default
    FieldTraits<T>::Read(*this, fieldName, it, value);
}

template <class T>
void FieldVisitor::Field(const char* fieldName, T& value, const FieldRange& range) {
    size_t before = errors ? errors->Count() : 0;
    Field(fieldName, value);
    if (mode != Mode::Read || !JsonView(json).Find(fieldName).Exists()) return;
    if (errors && errors->Count() != before) return;  // the value itself was refused
    field_detail::CheckRange(*this, fieldName, value, range);
}

}  // namespace engine
