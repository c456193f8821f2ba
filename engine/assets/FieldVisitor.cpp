/*
 * Reads and writes asset fields through untyped pointers into a JSON document: JsonView and
 * JsonSlot cast their node back to Json, and the field readers and writers below work only through
 * those two. A reader tests the kind of a value before fetching it, then either assigns its target
 * or reports to the visitor's errors under the field's path. Apart from ReadFloats, which stores
 * numbers as it goes, a refused value leaves the target as it was, so the code default survives.
 */
#include "engine/assets/FieldVisitor.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/assets/Json.h"

namespace engine {

namespace {
// Neither cast checks for null, so callers test the node first.
const Json& J(const void* node) { return *static_cast<const Json*>(node); }
Json& W(void* node) { return *static_cast<Json*>(node); }
const Json::object_t* Members(const void* node) {
    return node && J(node).is_object() ? J(node).get_ptr<const Json::object_t*>() : nullptr;
}
}  // namespace

bool JsonView::IsNull() const { return node && J(node).is_null(); }
bool JsonView::IsBool() const { return node && J(node).is_boolean(); }
bool JsonView::IsNumber() const { return node && J(node).is_number(); }
// True for signed and unsigned storage alike: a parsed 5 is held unsigned, -5 signed. Readers
// therefore ask IsUnsigned() next to choose between UInt() and Int().
bool JsonView::IsInteger() const { return node && J(node).is_number_integer(); }
bool JsonView::IsUnsigned() const { return node && J(node).is_number_unsigned(); }
bool JsonView::IsString() const { return node && J(node).is_string(); }
bool JsonView::IsArray() const { return node && J(node).is_array(); }
bool JsonView::IsObject() const { return node && J(node).is_object(); }

// The getters need an existing node of a fitting kind: an empty view would be dereferenced as
// null, and the library throws on a mismatch such as text read as a number.
bool JsonView::Bool() const { return J(node).get<bool>(); }
int64_t JsonView::Int() const { return J(node).get<int64_t>(); }
uint64_t JsonView::UInt() const { return J(node).get<uint64_t>(); }
double JsonView::Number() const { return J(node).get<double>(); }
float JsonView::Float() const { return J(node).get<float>(); }
std::string JsonView::String() const { return J(node).get<std::string>(); }

// The library gives a plain number or text size 1, so the kind is tested to make those count as 0.
size_t JsonView::Size() const { return node && (IsArray() || IsObject()) ? J(node).size() : 0; }
JsonView JsonView::operator[](size_t i) const { return IsArray() && i < Size() ? JsonView(&J(node)[i]) : JsonView(); }
// Ordered objects keep their members in a vector, so the i-th is direct.
const std::string& JsonView::KeyAt(size_t i) const { return (Members(node)->begin() + static_cast<ptrdiff_t>(i))->first; }
// Unchecked, like KeyAt(): the view must be an object and i below Size().
JsonView JsonView::ValueAt(size_t i) const {
    return JsonView(&(Members(node)->begin() + static_cast<ptrdiff_t>(i))->second);
}
// A member holding null yields a view that exists and answers IsNull(), unlike a missing key.
JsonView JsonView::Find(const std::string& key) const {
    if (!IsObject()) return {};
    auto it = J(node).find(key);
    return it == J(node).end() ? JsonView() : JsonView(&*it);
}
std::string JsonView::Dump() const { return node ? J(node).dump() : std::string(); }

void JsonSlot::SetNull() { W(node) = nullptr; }
void JsonSlot::SetBool(bool b) { W(node) = b; }
void JsonSlot::SetInt(int64_t x) { W(node) = x; }
void JsonSlot::SetUInt(uint64_t x) { W(node) = x; }
void JsonSlot::SetNumber(double x) { W(node) = x; }
void JsonSlot::SetString(const std::string& s) { W(node) = s; }
void JsonSlot::MakeArray() { W(node) = Json::array(); }
void JsonSlot::MakeObject() { W(node) = Json::object(); }
JsonSlot JsonSlot::Append() {
    Json& j = W(node);
    if (!j.is_array()) j = Json::array();
    // May move the elements, which is why slots handed out earlier stop being good.
    j.push_back(nullptr);
    return JsonSlot(&j.back());
}
JsonSlot JsonSlot::Member(const std::string& key) {
    Json& j = W(node);
    if (!j.is_object()) j = Json::object();
    // A new key starts as null; an existing one keeps its value until the slot is set.
    return JsonSlot(&j[key]);
}

// Meaningful only after Describe() has run, since Field() and MarkUsed() fill the set compared
// here.
std::vector<std::string> FieldVisitor::UnusedKeys() const {
    std::vector<std::string> out;
    const JsonView object(json);
    // Size() counts array elements too, so the object test keeps KeyAt() away from arrays.
    for (size_t i = 0; i < object.Size() && object.IsObject(); ++i)
        if (!used.count(object.KeyAt(i))) out.push_back(object.KeyAt(i));
    return out;
}

namespace field_detail {

bool ReadFloat(FieldVisitor& v, const std::string& f, JsonView j, float& out) {
    if (!j.IsNumber()) {
        v.Error(f, "expected a number");
        return false;
    }
    double d = j.Number();
    // Checked while still a double: 1e39 is finite there but above the float maximum of about
    // 3.4e38, so it is refused before the cast.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        v.Error(f, "number out of range for a 32-bit float: " + NumberText(d));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

std::string NumberText(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

// Kept apart from the double version so that 0.1f prints as "0.1"; widened first, it would print
// as 0.10000000149011612.
std::string NumberText(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

std::string RangeProblem(double value, const char* text, const FieldRange& r) {
    // Both comparisons fail for NaN, so it is refused even by an unbounded range.
    if (value >= r.min && value <= r.max) return {};
    if (std::isinf(r.max)) return "must be at least " + NumberText(r.min) + ", got " + text;
    if (std::isinf(r.min)) return "must be at most " + NumberText(r.max) + ", got " + text;
    // Both ends are finite here: 1.5 against 0 to 1 gives "must lie between 0 and 1, got 1.5".
    return "must lie between " + NumberText(r.min) + " and " + NumberText(r.max) + ", got " + text;
}

// `out` must point at n adjacent floats and `keys` at n names. An array needs exactly n numbers,
// while an object may omit keys, whose floats stay unchanged. After a failure, earlier elements
// may already be stored: [1, "a"] sets the first and returns false.
bool ReadFloats(FieldVisitor& v, const std::string& f, JsonView j, float* out, size_t n, const char* const* keys) {
    if (j.IsArray() && j.Size() == n) {
        for (size_t i = 0; i < n; ++i) {
            if (!j[i].IsNumber()) {
                v.Error(f, "expected numbers");
                return false;
            }
            if (!ReadFloat(v, f + "[" + std::to_string(i) + "]", j[i], out[i])) return false;
        }
        return true;
    }
    if (j.IsObject()) {
        for (size_t i = 0; i < n; ++i) {
            JsonView it = j.Find(keys[i]);
            if (it.Exists()) {
                if (!it.IsNumber()) {
                    v.Error(f, "expected numbers");
                    return false;
                }
                if (!ReadFloat(v, f + "." + keys[i], it, out[i])) return false;
            }
        }
        return true;
    }
    v.Error(f, "expected an array of " + std::to_string(n) + " numbers");
    return false;
}

void WriteFloats(const float* values, size_t n, JsonSlot out) {
    out.MakeArray();
    for (size_t i = 0; i < n; ++i) out.Append().SetNumber(static_cast<double>(values[i]));
}

}  // namespace field_detail

void FieldTraits<Vector2Int>::Read(FieldVisitor& v, const std::string& f, JsonView j, Vector2Int& out) {
    if (j.IsArray() && j.Size() == 2 && j[0].IsInteger() && j[1].IsInteger()) {
        // Collected here first, so a bad second number cannot leave a half-changed vector.
        int xy[2] = {0, 0};
        for (size_t i = 0; i < 2; ++i) {
            // Unsigned values are compared as unsigned, because a huge one could turn negative as
            // int64_t and slip past the upper bound. 3000000000 is refused, being above
            // 2147483647.
            bool fits = j[i].IsUnsigned() ? j[i].UInt() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                          : j[i].Int() >= std::numeric_limits<int>::min() && j[i].Int() <= std::numeric_limits<int>::max();
            if (!fits) return v.Error(f + "[" + std::to_string(i) + "]", "number out of range");
            xy[i] = static_cast<int>(j[i].IsUnsigned() ? static_cast<int64_t>(j[i].UInt()) : j[i].Int());
        }
        out = {xy[0], xy[1]};
    } else {
        v.Error(f, "expected two whole numbers");
    }
}

void FieldTraits<Vector2Int>::Write(const Vector2Int& p, JsonSlot out) {
    out.MakeArray();
    out.Append().SetInt(p.x);
    out.Append().SetInt(p.y);
}

void FieldTraits<Color>::Read(FieldVisitor& v, const std::string& f, JsonView j, Color& out) {
    if (j.IsString()) {
        std::string s = j.String();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                // Two hex digits become 0 to 1: "#FF8000" gives 1, about 0.502 and 0, with alpha 1
                // as no fourth pair is present.
                auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
                out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
                // Reached only if no stoi call threw; otherwise the empty catch falls through to
                // the error below with `out` unassigned.
                return;
            } catch (...) {
            }
        }
        v.Error(f, "expected a colour like \"#RRGGBB\"");
        return;
    }
    if (j.IsArray() && (j.Size() == 3 || j.Size() == 4)) {
        // Alpha starts at 1, so three numbers give an opaque colour.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.Size(); ++i) {
            if (!j[i].IsNumber()) return v.Error(f, "expected numbers");
            if (!field_detail::ReadFloat(v, f + "[" + std::to_string(i) + "]", j[i], c[i])) return;
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    v.Error(f, "expected a colour");
}

void FieldTraits<DateTime>::Read(FieldVisitor& v, const std::string& f, JsonView j, DateTime& out) {
    if (j.IsString())
        if (auto t = DateTime::ParseIso8601(j.String())) {
            out = *t;
            return;
        }
    v.Error(f, "expected a date like \"2026-01-31T12:00:00+01:00\"");
}

}  // namespace engine
