// The handlers of the save field table and the walks over it. A handler knows
// one way of keeping a member: how to snapshot the live asset, write and read
// the document's value, repair a missing one, start it for a new game and merge
// it back into the live asset (in the order the table gives).
#include "game/Saving/SaveFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Loot/Inventory.h"
#include "game/Quests/QuestSO.h"
#include "game/Saving/GameData.h"
#include "game/Saving/SaveJson.h"
#include "game/Settings/GameSettings.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/StringVariable.h"
#include "game/Variables/TimeVariable.h"

namespace game {

using namespace save;
using Json = nlohmann::ordered_json;

namespace {

// ---------------------------------------------------------------- writing

// Writes the save layout straight into text: two blanks per level, one member
// or element per line, a blank after each colon, {} and [] when empty.
class Emitter {
public:
    explicit Emitter(std::string& out) : out(out) {}
    // Begin and End must pair up. Begin opens a level with a count of zero, Key or Item raises
    // that count, and End reads it to choose between {} and a closing bracket on its own line.
    void Begin(char open) {
        out += open;
        counts.push_back(0);
    }
    void End(char close) {
        bool empty = counts.back() == 0;
        // The level is popped before Indent runs, so the closing bracket lines up with the line
        // that opened it. Begin, Key("a"), Int(1), End gives an opening brace, then "a": 1
        // indented by two blanks, then the closing brace at column zero.
        counts.pop_back();
        if (!empty) {
            out += '\n';
            Indent();
        }
        out += close;
    }
    // Writes the comma, line break, indent and name of a member. Exactly one value has to follow,
    // since the value writers add no separators themselves.
    void Key(std::string_view key) {
        Next();
        String(key);
        out += ": ";
    }
    // The array counterpart of Key: call it before each element, nested containers included, or
    // the comma and line break are missing and the level still counts as empty.
    void Item() { Next(); }
    void String(std::string_view s) {
        out += '"';
        // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up pass through unchanged.
        // With a signed char they would be negative, fall under the 0x20 test and be escaped as
        // control characters.
        for (unsigned char c : s) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (c < 0x20) {
                        char b[8];
                        std::snprintf(b, sizeof b, "\\u%04x", c);
                        out += b;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
        }
        out += '"';
    }
    void Bool(bool b) { out += b ? "true" : "false"; }
    void Int(long long i) { out += std::to_string(i); }
    void Float(float f) { out += FormatFloat(f); }
    void Null() { out += "null"; }
    // A null text and an empty one stay different in the file: null for the first, "" for the
    // second. ReadText keeps the same distinction on the way back.
    void Text(const save::Text& t) { t ? String(*t) : Null(); }
    void Date(const save::Date& d) { String(d.ToIso8601()); }
    // A variable object: {"value": ...}.
    template <class F>
    void Var(F value) {
        Begin('{');
        Key("value");
        value();
        End('}');
    }

private:
    // Needs an open level, as it reads the last entry of counts. The first item gets no comma and
    // later ones do: the post-increment tests the count from before this item.
    void Next() {
        if (counts.back()++ > 0) out += ',';
        out += '\n';
        Indent();
    }
    void Indent() { out.append(counts.size() * 2, ' '); }
    std::string& out;
    // One entry per open container, holding the number of items written to it so far. Its size is
    // the nesting depth, which Indent turns into two blanks per level.
    std::vector<int> counts;
};

// ---------------------------------------------------------------- reading

[[noreturn]] void Fail(const std::string& path, const std::string& what) { throw SaveReadError(what + " at " + path); }

// The result points into the document, so it is valid only while the document lives and is
// unchanged. A key that is absent gives nullptr, while a key holding null gives a pointer to that
// null; callers that treat both alike ask Missing.
const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Absent and null count as the same thing. Write puts null for a member without a value, so this
// is what turns such a member back into an empty optional that Repair can see.
bool Missing(const Json* j) { return !j || j->is_null(); }

void ExpectObject(const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected an object");
}
void ExpectArray(const Json& j, const std::string& path) {
    if (!j.is_array()) Fail(path, "expected an array");
}

// Strict on purpose of the type: 0, 1 and "true" are all rejected with the path of the value, and
// so is null.
bool ReadBool(const Json& j, const std::string& path) {
    if (!j.is_boolean()) Fail(path, "expected true or false");
    return j.get<bool>();
}

// Accepts whole numbers in the 32-bit range however the parser stored them and throws for the
// rest. 7, -7 and 7.0 are read; 7.5, "7", null and 2147483648 are not.
int ReadInt(const Json& j, const std::string& path) {
    // The unsigned case has to come first, because is_number_integer is also true for unsigned
    // values. A huge unsigned number fetched as int64_t could wrap to a negative one and slip past
    // the range test below.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail(path, "number outside the 32-bit range");
        return static_cast<int>(u);
    }
    if (j.is_number_integer()) {
        auto s = j.get<int64_t>();
        if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max()) Fail(path, "number outside the 32-bit range");
        return static_cast<int>(s);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The finite and range tests come before the cast, since casting a double that does not
        // fit an int is undefined. Both 32-bit limits are exact as doubles, so the comparison does
        // not round.
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
            Fail(path, "expected a whole number in the 32-bit range");
        return static_cast<int>(d);
    }
    Fail(path, "expected a whole number");
}

float ReadFloat(const Json& j, const std::string& path) {
    if (!j.is_number()) Fail(path, "expected a number");
    double d = j.get<double>();
    // The range is tested on the double, before narrowing. 1e39 is a fine double but larger than
    // the largest float, so it is reported here and does not reach the cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(path, "number outside the 32-bit float range");
    return static_cast<float>(d);
}

// Null is a legal text and reads as an empty optional, unlike in ReadBool and ReadInt, where it
// throws. The caller decides whether that stays null or becomes "", as the shop does for item ids.
Text ReadText(const Json& j, const std::string& path) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) Fail(path, "expected a text");
    return j.get<std::string>();
}

Date ReadDate(const Json& j, const std::string& path) {
    if (!j.is_string()) Fail(path, "expected a date");
    // The parser answers with an empty optional for text it cannot read, and the message then
    // quotes that text so the bad entry can be found in the file.
    auto d = Date::ParseIso8601(j.get_ref<const std::string&>());
    if (!d) Fail(path, "not a date: '" + j.get<std::string>() + "'");
    return *d;
}

// A variable object {"value": ...}: none when missing or null; a missing
// "value" keeps the fresh variable's default.
template <class T, class F>
std::optional<T> ReadVar(const Json* j, const std::string& path, T fallback, F read) {
    // There are three outcomes. No object gives nullopt, which Repair can fill; an object without
    // "value" gives the fallback, which counts as present and is not repaired; otherwise the
    // reader decides. So {} read as an int variable is 0, while null is none.
    if (Missing(j)) return std::nullopt;
    ExpectObject(*j, path);
    const Json* v = Member(*j, "value");
    if (!v) return fallback;
    return read(*v, path + ".value");
}

std::optional<bool> VarBool(const Json* j, const std::string& p) { return ReadVar<bool>(j, p, false, ReadBool); }
std::optional<int> VarInt(const Json* j, const std::string& p) { return ReadVar<int>(j, p, 0, ReadInt); }
// The result is an optional within an optional. The outer one says whether the variable object was
// there, the inner one whether its text was null. Testing the result for emptiness therefore does
// not tell that the text is null.
std::optional<Text> VarText(const Json* j, const std::string& p) { return ReadVar<Text>(j, p, Text{}, ReadText); }
// Dates do not go through ReadVar because a null "value" is accepted here: it reads as MinValue,
// just like a missing one. Only a missing or null object gives nullopt, which callers later
// replace with the current time or leave alone.
std::optional<Date> VarDate(const Json* j, const std::string& p) {
    if (Missing(j)) return std::nullopt;
    ExpectObject(*j, p);
    const Json* v = Member(*j, "value");
    if (!v || v->is_null()) return Date::MinValue();
    return ReadDate(*v, p + ".value");
}

// Reads an array element by element and keeps nulls as empty slots. Several lists are merged by
// position, so dropping a null would shift the entries after it onto the wrong live asset.
template <class T, class F>
std::vector<std::optional<T>> ReadList(const Json& j, const std::string& path, F readElement) {
    ExpectArray(j, path);
    std::vector<std::optional<T>> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        // The index goes into the path, so an error deep inside an element names it, in the form
        // list[2].value.
        std::string p = path + "[" + std::to_string(i) + "]";
        if (j[i].is_null()) out.emplace_back(std::nullopt);
        else out.emplace_back(readElement(&j[i], p));
    }
    return out;
}

// The reverse of ReadList: empty slots are written as null, so length and positions survive a
// round trip.
template <class T, class F>
void WriteList(const std::vector<std::optional<T>>& list, Emitter& e, F writeElement) {
    e.Begin('[');
    for (auto& item : list) {
        e.Item();
        if (item) writeElement(*item);
        else e.Null();
    }
    e.End(']');
}

// The one reader of a dictionary keyed by enumeration names: keys that name no
// member are skipped with a warning, null entries read as `nullEntry`.
template <class E, class V, class F>
Dict<E, V> ReadEnumDict(const Json& j, const std::string& path, V nullEntry, F readEntry) {
    ExpectObject(j, path);
    Dict<E, V> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        E key{};
        // An unknown name costs that one entry and not the whole load, so a file with a key the
        // enumeration no longer has can still be read. The skipped entry is not in the result and
        // is gone from the next file written from it.
        if (!engine::EnumFromName(it.key(), key)) {
            ReadWarning("Skipped unknown key '" + it.key() + "' in " + path + " of the save file");
            continue;
        }
        out[key] = it->is_null() ? nullEntry : V(readEntry(*it, path + "." + it.key()));
    }
    return out;
}

// Keys are written by name and not by number, so reordering the enumeration does not change what a
// saved entry means. Renaming a member does: the old name is then skipped by ReadEnumDict.
template <class E, class V, class F>
void WriteEnumDict(const Dict<E, V>& dict, Emitter& e, F writeEntry) {
    e.Begin('{');
    for (auto& [key, value] : dict) {
        e.Key(engine::EnumToName(key));
        writeEntry(value);
    }
    e.End('}');
}

// Gives null for an empty optional, which keeps the key in the file. The readers treat that null
// as missing where they ask Missing.
template <class T, class F>
void WriteOptional(const std::optional<T>& value, Emitter& e, F write) {
    if (value) write(*value);
    else e.Null();
}

// The one merge of an id-keyed dictionary over the union of live and saved
// keys: every live key takes the saved value (or `fresh` when the save lacks
// it), and saved keys the live dictionary lacks are added, so a saved state is
// never dropped for want of a live key.
template <class LiveDict, class SavedDict, class Fresh, class Assign>
void MergeKeyUnion(LiveDict& live, const SavedDict* saved, Fresh fresh, Assign assign) {
    // The keys are collected before anything is assigned, because live[id] below may insert, and
    // the live dictionary must not grow while it is being walked. With live keys a and b and saved
    // keys b and c, the list is a, b, c: a gets the fresh value, b the saved one, and c is added.
    std::vector<std::string> keys;
    for (auto& [id, v] : live) keys.push_back(id);
    if (saved)
        for (auto& [id, v] : *saved)
            if (live.find(id) == live.end()) keys.push_back(id);
    for (auto& id : keys) {
        // The type of the incoming value comes from fresh, so fresh has to return the saved
        // dictionary's value type. This is why the achievement merge returns an empty optional and
        // not a plain state.
        auto incoming = fresh();
        if (saved) {
            auto it = saved->find(id);
            if (it != saved->end()) incoming = it->second;
        }
        assign(live[id], incoming);
    }
}

// ---------------------------------------------------------------- handlers

struct Context {
    // Read once at the start of a walk, so that all fields stamped in one Repair, NewGame or Merge
    // carry the same time.
    engine::DateTime now;
    // Read-only for handlers, but in Merge it is the same object the walk is writing to. A handler
    // that looks at another member through it sees the changes of the rows already merged.
    const GameData& live;
    // The record being walked, the same one the handler's own value lives in. Settings uses it to
    // leave a note for a later Merge in settingsAreDefaults.
    SaveRecord& record;
};

// A missing asset becomes an empty optional, which is written as null and comes back as missing.
// The template needs T spelled out, as it cannot be deduced from the pointer.
template <class V, class T>
std::optional<T> ValueOf(const V* v) {
    if (!v) return std::nullopt;
    return v->Value();
}
// An unassigned variable asset is passed over silently, so merges can call this without checking
// their live pointers.
template <class V, class T>
void Set(V* variable, const T& value) {
    if (variable) variable->SetValue(value);
}

// A variable asset whose missing value repairs to, and starts a new game as,
// what Default gives.
template <class Var, class T, auto Default>
struct VarHandler {
    using Live = Var*;
    using Value = T;
    static std::optional<T> Snapshot(const Live& live) { return ValueOf<Var, T>(live); }
    static void Write(const T& v, Emitter& e) {
        // The value type picks the writer at compile time. The last branch takes whatever is not
        // bool, int or Text, so another type added here needs its own branch or it is treated as a
        // date.
        e.Var([&] {
            if constexpr (std::is_same_v<T, bool>) e.Bool(v);
            else if constexpr (std::is_same_v<T, int>) e.Int(v);
            else if constexpr (std::is_same_v<T, Text>) e.Text(v);
            else e.Date(v);
        });
    }
    static std::optional<T> Read(const Json* j, const std::string& p) {
        if constexpr (std::is_same_v<T, bool>) return VarBool(j, p);
        else if constexpr (std::is_same_v<T, int>) return VarInt(j, p);
        else if constexpr (std::is_same_v<T, Text>) return VarText(j, p);
        else return VarDate(j, p);
    }
    // Only a missing variable is repaired. One that is present with a null text, or with the
    // default that ReadVar put in, is left as it is. The return value tells the walk whether to
    // log the row's warning.
    static bool Repair(std::optional<T>& v, Context& c) {
        if (v) return false;
        v = Default(c);
        return true;
    }
    static std::optional<T> NewGame(Context& c) { return Default(c); }
    static void Merge(Live& live, std::optional<T>& in, Context& c) {
        // These fallbacks matter only when the field arrives empty, that is when neither Repair
        // nor NewGame filled it. They go by type and not by Default, so an empty VersionText would
        // merge as a null text and not as the application version.
        if constexpr (std::is_same_v<T, int>) Set(live, in.value_or(0));
        else if constexpr (std::is_same_v<T, bool>) Set(live, in.value_or(false));
        else if constexpr (std::is_same_v<T, Text>) Set(live, in.value_or(Text{}));
        else Set(live, in.value_or(c.now));
    }
};

// These functions are template arguments of VarHandler and are called through one form, so they
// all take the context even where just NowDate uses it.
Text AppVersion(Context&) { return Text(GameData::ApplicationVersion()); }
// A present but empty string, not a null text, so a repaired or new field is written as "" and not
// as null.
Text NoText(Context&) { return Text(std::string()); }
Date NowDate(Context& c) { return c.now; }
int ZeroInt(Context&) { return 0; }
bool FalseFlag(Context&) { return false; }

using VersionText = VarHandler<StringVariable, Text, AppVersion>;
using EmptyText = VarHandler<StringVariable, Text, NoText>;
using Now = VarHandler<TimeVariable, Date, NowDate>;
using Zero = VarHandler<IntVariable, int, ZeroInt>;
using False = VarHandler<BoolVariable, bool, FalseFlag>;

// Builds the settings Repair falls back on. CopySettings leaves out the device-bound members, so
// those keep the values of a freshly constructed GameSettingsValues. Without a default settings
// asset all members do.
GameSettingsValues DefaultSettingsOf(const GameData& live) {
    GameSettingsValues fresh;
    if (GameSettings* d = live.defaultSettings.GetDefaultSettings()) GameSettings::CopySettings(fresh, d->Values());
    return fresh;
}

// Keeps the settings as a plain value copy and walks the table in GameSettings::Fields for both
// writing and reading, so a new setting listed there is saved without a change here. The record's
// settingsAreDefaults flag carries over to Merge whether the values came from a file or from the
// defaults.
struct Settings {
    static std::optional<GameSettingsValues> Snapshot(GameSettings* live) {
        if (!live) return std::nullopt;
        return live->Values();
    }
    static void Write(const GameSettingsValues& s, Emitter& e) {
        e.Begin('{');
        for (auto& f : GameSettings::Fields()) {
            e.Key(f.name);
            // Each table row holds a pointer to a member of one of several types. The visit
            // recovers that type, so the right writer is chosen at compile time; the upscaling
            // enumeration is saved as its number.
            std::visit(
                [&](auto member) {
                    using M = std::remove_cvref_t<decltype(s.*member)>;
                    if constexpr (std::is_same_v<M, UpscalingSettings>) e.Int(static_cast<int>(s.*member));
                    else if constexpr (std::is_same_v<M, float>) e.Float(s.*member);
                    else if constexpr (std::is_same_v<M, bool>) e.Bool(s.*member);
                    else e.Int(s.*member);
                },
                f.member);
        }
        e.End('}');
    }
    // Members the file lacks keep the defaults the reader was given.
    static std::optional<GameSettingsValues> Read(const Json* j, const std::string& path, const GameSettingsValues& defaults) {
        if (Missing(j)) return std::nullopt;
        ExpectObject(*j, path);
        GameSettingsValues s = defaults;
        for (auto& f : GameSettings::Fields()) {
            const Json* m = Member(*j, f.name);
            // Skipped when the key is absent, which keeps the default copied above. A key that is
            // present with null is not skipped and fails in the reader below.
            if (!m) continue;
            std::string p = path + "." + f.name;
            std::visit(
                [&](auto member) {
                    using M = std::remove_cvref_t<decltype(s.*member)>;
                    if constexpr (std::is_same_v<M, bool>) s.*member = ReadBool(*m, p);
                    else if constexpr (std::is_same_v<M, int>) s.*member = ReadInt(*m, p);
                    else if constexpr (std::is_same_v<M, float>) s.*member = ReadFloat(*m, p);
                    else s.*member = static_cast<UpscalingSettings>(ReadInt(*m, p));
                },
                f.member);
        }
        return s;
    }
    static bool Repair(std::optional<GameSettingsValues>& v, Context& c) {
        if (v) return false;
        v = DefaultSettingsOf(c.live);
        // Tells Merge that these values did not come from the player's file, so it copies them
        // with CopySettings and the live device-bound settings stay. Read does not set the flag,
        // so a file with only some of the settings still counts as loaded.
        c.record.settingsAreDefaults = true;
        return true;
    }
    static std::optional<GameSettingsValues> NewGame(Context& c) {
        c.record.settingsAreDefaults = true;
        GameSettings* d = c.live.defaultSettings.GetDefaultSettings();
        // Without a default asset the record holds no settings, and Merge then returns early and
        // leaves the live ones untouched. Repair differs here: it always produces a value.
        if (!d) return std::nullopt;
        return d->Values();
    }
    // A loaded record restores all of them; defaults leave the three
    // device-bound ones alone.
    static void Merge(GameSettings* live, std::optional<GameSettingsValues>& in, Context& c) {
        if (!live || !in) return;
        // Clamping works on a copy, so the record keeps what was read while the live settings
        // receive values that went through ClampToRanges. Read itself checks types and the 32-bit
        // limits, not the range of a setting.
        GameSettingsValues incoming = *in;
        incoming.ClampToRanges();
        if (c.record.settingsAreDefaults) GameSettings::CopySettings(live->Values(), incoming);
        else live->Values() = incoming;
    }
};

// Keeps item counts and viewed marks by item id. The dictionary sits one level deeper in the file,
// under a key of its own inside the field's object, and both Write and Read have to keep to that
// nesting.
struct InventoryDictionary {
    static std::optional<InventoryDict> Snapshot(Inventory* live) {
        if (!live) return std::nullopt;
        InventoryDict inv;
        for (auto& [id, e] : live->InventoryDictionary) inv[id] = {e.count, e.viewed};
        return inv;
    }
    static void Write(const InventoryDict& inv, Emitter& e) {
        e.Begin('{');
        e.Key("InventoryDictionary");
        e.Begin('{');
        for (auto& [id, entry] : inv) {
            e.Key(id);
            e.Begin('{');
            e.Key("count");
            e.Int(entry.count);
            e.Key("viewed");
            e.Bool(entry.viewed);
            e.End('}');
        }
        e.End('}');
        e.End('}');
    }
    static std::optional<InventoryDict> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        ExpectObject(*m, path);
        InventoryDict inv;
        // An object without the inner dictionary gives an empty inventory that counts as present.
        // Repair does not touch it, and Merge then empties the live one.
        if (const Json* dict = Member(*m, "InventoryDictionary"); !Missing(dict)) {
            ExpectObject(*dict, path + ".InventoryDictionary");
            for (auto it = dict->begin(); it != dict->end(); ++it) {
                std::string p = path + ".InventoryDictionary." + it.key();
                if (it->is_null()) continue;  // an entry without data holds nothing
                ExpectObject(*it, p);
                InventoryEntry e;
                // Members the entry lacks keep the defaults of InventoryEntry, so a partial entry
                // is still read.
                if (const Json* c = Member(*it, "count")) e.count = ReadInt(*c, p + ".count");
                if (const Json* v = Member(*it, "viewed")) e.viewed = ReadBool(*v, p + ".viewed");
                inv[it.key()] = e;
            }
        }
        return inv;
    }
    static bool Repair(std::optional<InventoryDict>& v, Context&) {
        if (v) return false;
        v.emplace();
        return true;
    }
    static std::optional<InventoryDict> NewGame(Context&) { return InventoryDict{}; }
    // The loaded dictionary becomes the live one.
    static void Merge(Inventory* live, std::optional<InventoryDict>& in, Context&) {
        if (!live) return;
        Inventory::Dictionary dict;
        if (in)
            for (auto& [id, e] : *in) dict[id] = InventoryItemData(std::max(0, e.count), e.viewed);
        live->SetDictionary(std::move(dict));
    }
};

// Saves one number per stat type, the stat's index. The assets themselves stay where they are:
// Merge looks them up by type and hands them their level.
struct Stats {
    static std::optional<StatsDict> Snapshot(const GameData::StatMap& live) {
        StatsDict stats;
        // A type whose asset is unassigned is kept as an empty entry and not left out, so the file
        // still shows the key, with null.
        for (auto& [type, stat] : live) stats[type] = stat ? std::optional<StatEntry>(StatEntry{stat->StatIndex()}) : std::nullopt;
        return stats;
    }
    static void Write(const StatsDict& stats, Emitter& e) {
        WriteEnumDict(stats, e, [&](const std::optional<StatEntry>& s) {
            WriteOptional(s, e, [&](const StatEntry& entry) {
                e.Begin('{');
                e.Key("statIndex");
                e.Int(entry.statIndex);
                e.End('}');
            });
        });
    }
    static std::optional<StatsDict> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        return ReadEnumDict<StatSO::StatTypes>(*m, path, std::optional<StatEntry>{}, [](const Json& j, const std::string& p) {
            ExpectObject(j, p);
            StatEntry e;
            if (const Json* s = Member(j, "statIndex")) e.statIndex = ReadInt(*s, p + ".statIndex");
            return e;
        });
    }
    static bool Repair(std::optional<StatsDict>& v, Context&) {
        // An empty dictionary is repaired as well as a missing one, and the result names each type
        // of the enumeration at level 0. A dictionary that merely lacks some types is left alone,
        // since Merge treats those as level 0 anyway.
        if (v && !v->empty()) return false;
        v.emplace();
        for (auto& [type, name] : engine::EnumNames<StatSO::StatTypes>::values) (*v)[type] = StatEntry{0};
        return true;
    }
    // Empty is enough for a new game: Merge sets a live stat to 0 when it finds no entry for it.
    static std::optional<StatsDict> NewGame(Context&) { return StatsDict{}; }
    // By the live keys (every registered stat); a missing entry is level 0.
    static void Merge(GameData::StatMap& live, std::optional<StatsDict>& in, Context&) {
        // Registered stats are added to the live map first, so that a stat not yet listed there
        // also receives its saved level. Types that are already keyed keep the asset they have.
        for (StatSO* s : engine::AssetRegistry::Get().All<StatSO>())
            if (!live.count(s->statType)) live[s->statType] = s;
        for (auto& [type, stat] : live) {
            if (!stat) continue;
            int level = 0;
            if (in) {
                auto it = in->find(type);
                // An entry that was null in the file is handled like a missing one and gives level
                // 0.
                if (it != in->end() && it->second) level = it->second->statIndex;
            }
            stat->SetStatIndex(level);
        }
    }
};

// A positional list of variable flags or counts. `Caves` adds the fixed
// length of five and its two repair rows.
template <class Var, class T, class LiveList>
struct PositionalVars {
    using List = std::vector<std::optional<T>>;
    static std::optional<List> Snapshot(const LiveList& live) {
        List out;
        for (auto* v : live) out.push_back(ValueOf<Var, T>(v));
        return out;
    }
    static void Write(const List& list, Emitter& e) {
        // FalseFlag is there only to complete the VarHandler type. Write and Read do not call the
        // default, which is why a bool default can stand in the int case too.
        WriteList(list, e, [&](const T& v) { VarHandler<Var, T, FalseFlag>::Write(v, e); });
    }
    static std::optional<List> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        // The dereference holds because ReadList has already turned null elements into empty
        // slots. For an element that is not null the handler's Read returns a value or throws.
        return ReadList<T>(*m, path, [](const Json* j, const std::string& p) { return *VarHandler<Var, T, FalseFlag>::Read(j, p); });
    }
    // By position; slots the saved list does not reach are reset.
    static void Merge(LiveList& live, std::optional<List>& in, Context&) {
        for (size_t i = 0; i < live.size(); ++i) {
            // The live list sets the length. With three live flags and a saved list of true and
            // null, the result is true, false, false; saved entries beyond the live list are
            // ignored.
            T v = in && i < in->size() ? (*in)[i].value_or(T{}) : T{};
            if constexpr (std::is_same_v<T, int>) v = std::max(0, v);
            Set(live[i], v);
        }
    }
};

struct Caves : PositionalVars<BoolVariable, bool, GameData::CaveFlags> {
    static bool Repair(std::optional<List>& v, Context&) {
        // Two different repairs. A list of five has only its null slots filled and returns false,
        // so the row's general warning is not logged on top of the ones written here. A missing
        // list or one of another length is replaced by five false flags.
        if (v && v->size() == 5) {
            for (size_t i = 0; i < 5; ++i)
                if (!(*v)[i]) {
                    (*v)[i] = false;
                    engine::Log::Warning("unlockedCaves[" + std::to_string(i) + "] was null, creating new BoolVariable instance");
                }
            return false;
        }
        v = List(5, false);
        return true;
    }
    static std::optional<List> NewGame(Context&) { return List(5, false); }
    static void Describe(engine::FieldVisitor& v, const char* name, GameData::CaveFlags& caves) {
        // The live caves are a fixed-size array, so they are shown to the visitor as a vector and
        // copied back when it is reading. A shorter list leaves the remaining caves unassigned; a
        // longer one reports an error and just its first five are used.
        std::vector<BoolVariable*> list(caves.begin(), caves.end());
        v.Field(name, list);
        if (v.Reading()) {
            if (list.size() > caves.size()) v.Error(name, "lists more than 5 caves");
            for (size_t i = 0; i < caves.size(); ++i) caves[i] = i < list.size() ? list[i] : nullptr;
        }
    }
};

// Enemy kill counts and unlocks: one default entry when missing (the repair),
// as many as the live list holds for a new game.
template <class Var, class T, class LiveList, auto LiveOf>
struct EnemyVars : PositionalVars<Var, T, LiveList> {
    using List = typename PositionalVars<Var, T, LiveList>::List;
    static bool Repair(std::optional<List>& v, Context&) {
        if (v) return false;
        // The braces make a list of one element, a single default value. The parentheses in
        // NewGame below mean a count and a value instead, so the two forms must not be swapped.
        v = List{T{}};
        return true;
    }
    // Sized by the live list, so a new game's record has an entry for each enemy slot. A list that
    // is present but empty is not repaired; Merge resets the slots it does not reach.
    static std::optional<List> NewGame(Context& c) { return List((c.live.*LiveOf).size(), T{}); }
};
using KillCounts = EnemyVars<IntVariable, int, GameData::IntVarList, &GameData::enemyKillCounts>;
using Unlocks = EnemyVars<BoolVariable, bool, GameData::BoolVarList, &GameData::enemyUnlocks>;

// Keeps the stock as a list of item ids with counts, and the refresh time as a variable object
// inside the same panel. The outer object holds one member, Value, which mirrors the asset.
struct ShopStock {
    static std::optional<Shop> Snapshot(ShopDataScriptableObject* s) {
        if (!s) return std::nullopt;
        ShopPanel p;
        p.itemSelection = s->Value.itemSelection;
        // A shop without a time variable is saved with a null refreshTime. It comes back empty,
        // and Merge then uses the current time.
        if (s->Value.refreshTime) p.refreshTime = s->Value.refreshTime->Value();
        return Shop{std::move(p)};
    }
    static void Write(const Shop& shop, Emitter& e) {
        e.Begin('{');
        e.Key("Value");
        WriteOptional(shop.Value, e, [&](const ShopPanel& p) {
            e.Begin('{');
            e.Key("itemSelection");
            e.Begin('[');
            for (auto& i : p.itemSelection) {
                e.Item();
                e.Begin('{');
                e.Key("itemId");
                e.String(i.itemId);
                e.Key("itemCount");
                e.Int(i.itemCount);
                e.End('}');
            }
            e.End(']');
            e.Key("refreshTime");
            WriteOptional(p.refreshTime, e, [&](const Date& d) { e.Var([&] { e.Date(d); }); });
            e.End('}');
        });
        e.End('}');
    }
    static std::optional<Shop> Read(const Json* j, const std::string& path) {
        if (Missing(j)) return std::nullopt;
        ExpectObject(*j, path);
        Shop shop;
        const Json* v = Member(*j, "Value");
        if (Missing(v)) {
            shop.Value = ShopPanel{};  // a fresh shop holds a fresh panel
            return shop;
        }
        ExpectObject(*v, path + ".Value");
        ShopPanel panel;
        if (const Json* items = Member(*v, "itemSelection"); !Missing(items)) {
            ExpectArray(*items, path + ".Value.itemSelection");
            for (size_t i = 0; i < items->size(); ++i) {
                std::string p = path + ".Value.itemSelection[" + std::to_string(i) + "]";
                const Json& e = (*items)[i];
                if (e.is_null()) continue;  // a null stock entry holds nothing to sell
                ExpectObject(e, p);
                ShopItemData item;
                // A null id reads as an empty string, the same as ShopItemData would need for an
                // entry with no id text; other types than text throw.
                if (const Json* id = Member(e, "itemId")) item.itemId = ReadText(*id, p + ".itemId").value_or("");
                if (const Json* c = Member(e, "itemCount")) item.itemCount = ReadInt(*c, p + ".itemCount");
                panel.itemSelection.push_back(std::move(item));
            }
        }
        // This may stay empty without making the shop count as missing. Repair looks at the whole
        // shop only, so an absent time is settled in Merge.
        panel.refreshTime = VarDate(Member(*v, "refreshTime"), path + ".Value.refreshTime");
        shop.Value = std::move(panel);
        return shop;
    }
    static bool Repair(std::optional<Shop>& v, Context& c) {
        if (v) return false;
        v = Shop{ShopPanel{{}, c.now}};
        return true;
    }
    static std::optional<Shop> NewGame(Context&) { return Shop{ShopPanel{}}; }
    // The loaded stock becomes the live list.
    static void Merge(ShopDataScriptableObject* live, std::optional<Shop>& in, Context& c) {
        if (!live) return;
        // The panel is moved out of the record, which is one reason Merge takes the record by
        // non-const reference. After a merge the shop in the record must not be read or written
        // again.
        ShopPanel panel = in && in->Value ? std::move(*in->Value) : ShopPanel{};
        live->Value.itemSelection = std::move(panel.itemSelection);
        // EnsureRefreshTime is called on the live asset before the value is set, so an asset
        // without a time variable can still take one. A new game's panel has no time and therefore
        // starts at the current one.
        live->Value.EnsureRefreshTime()->SetValue(panel.refreshTime.value_or(c.now));
    }
};

// Quests carry "$type": the class name, resolved against the five quest
// classes only, and any module name after the comma.
struct Quests {
    static std::optional<QuestEntries> Snapshot(const GameData::QuestList& live) {
        QuestEntries qs;
        for (auto* q : live) {
            if (!q) {
                // A gap in the live list is saved as an empty slot, because Merge pairs saved and
                // live quests by index.
                qs.emplace_back(std::nullopt);
                continue;
            }
            Quest e;
            // A type name that is none of the known kinds is saved as AbilityQuest, so Write
            // always has a class name to give.
            e.kind = QuestKindFromName(q->TypeName()).value_or(QuestKind::AbilityQuest);
            e.active = q->active;
            e.order = q->order;
            e.completed = q->completed;
            e.progress = q->progress;
            e.currentQuestIndex = q->currentQuestIndex;
            e.currentVariantIndex = q->currentVariantIndex;
            if (q->refreshTarget) e.refreshTarget = q->refreshTarget->Value();
            qs.push_back(e);
        }
        return qs;
    }
    static void Write(const QuestEntries& quests, Emitter& e) {
        WriteList(quests, e, [&](const Quest& q) {
            e.Begin('{');
            e.Key("$type");
            // The form is class name, comma, blank, module name. ReadQuest cuts at the comma, so
            // the module part may change without making older files unreadable.
            e.String(std::string(QuestKindName(q.kind)) + ", " + kQuestModuleName);
            e.Key("active");
            e.Bool(q.active);
            e.Key("order");
            e.Int(q.order);
            e.Key("completed");
            e.Bool(q.completed);
            e.Key("progress");
            e.Int(q.progress);
            e.Key("currentQuestIndex");
            e.Int(q.currentQuestIndex);
            e.Key("currentVariantIndex");
            e.Int(q.currentVariantIndex);
            e.Key("refreshTarget");
            WriteOptional(q.refreshTarget, e, [&](const Date& d) { e.Var([&] { e.Date(d); }); });
            e.End('}');
        });
    }
    // Rejects an entry whose type is absent, not a text, empty or unknown, and that exception ends
    // the read of the whole document. This is stricter than ReadEnumDict, which skips a key it
    // does not know.
    static Quest ReadQuest(const Json& j, const std::string& path) {
        ExpectObject(j, path);
        const Json* type = Member(j, "$type");
        if (Missing(type) || !type->is_string() || type->get_ref<const std::string&>().empty())
            throw SaveReadError("Missing $type property for QuestSO deserialization.");
        const std::string& typeName = type->get_ref<const std::string&>();
        // Without a comma find returns npos and the whole text is taken. "Name, Module" and "Name
        // , Module" both give "Name", as trailing blanks are removed after the cut.
        std::string className = typeName.substr(0, typeName.find(','));
        while (!className.empty() && className.back() == ' ') className.pop_back();
        auto kind = QuestKindFromName(className);
        if (!kind) throw SaveReadError("Unknown or invalid type: " + typeName);
        Quest q;
        q.kind = *kind;
        if (const Json* m = Member(j, "active")) q.active = ReadBool(*m, path + ".active");
        if (const Json* m = Member(j, "order")) q.order = ReadInt(*m, path + ".order");
        if (const Json* m = Member(j, "completed")) q.completed = ReadBool(*m, path + ".completed");
        if (const Json* m = Member(j, "progress")) q.progress = ReadInt(*m, path + ".progress");
        if (const Json* m = Member(j, "currentQuestIndex")) q.currentQuestIndex = ReadInt(*m, path + ".currentQuestIndex");
        if (const Json* m = Member(j, "currentVariantIndex")) q.currentVariantIndex = ReadInt(*m, path + ".currentVariantIndex");
        q.refreshTarget = VarDate(Member(j, "refreshTarget"), path + ".refreshTarget");
        return q;
    }
    static std::optional<QuestEntries> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        return ReadList<Quest>(*m, path, [](const Json* e, const std::string& p) { return ReadQuest(*e, p); });
    }
    static bool Repair(std::optional<QuestEntries>& v, Context&) {
        // A list that is present but empty also returns true, so the row's warning is logged
        // although the value stays empty.
        if (v && !v->empty()) return false;
        v.emplace();
        return true;
    }
    static std::optional<QuestEntries> NewGame(Context&) { return QuestEntries{}; }
    // All reset, then by position.
    static void Merge(GameData::QuestList& live, std::optional<QuestEntries>& in, Context&) {
        // The reset comes first because the saved list may be shorter than the live one or have
        // empty slots. Without it such quests would keep the progress of the state before the
        // load. Their indices, order and refresh time are not part of the reset.
        for (QuestSO* q : live) {
            if (!q) continue;
            q->active = false;
            q->progress = 0;
            q->completed = false;
        }
        if (!in) return;
        for (size_t i = 0; i < in->size() && i < live.size(); ++i) {
            QuestSO* q = live[i];
            auto& e = (*in)[i];
            if (!q || !e) continue;
            q->active = e->active;
            q->completed = e->completed;
            q->progress = e->progress;
            q->currentQuestIndex = e->currentQuestIndex;
            q->currentVariantIndex = e->currentVariantIndex;
            // Both sides are needed: a quest without a time variable has nowhere to store the
            // value, and a save without one leaves the live time as it is.
            if (q->refreshTarget && e->refreshTarget) q->refreshTarget->SetValue(*e->refreshTarget);
            q->order = e->order;
            // Content changed under the save (fewer targets or variants):
            // the quest makes way for a fresh one instead of reading past
            // its lists.
            if (q->active && !q->questSelection.empty() && !q->HasValidIndices()) {
                engine::Log::Warning("Quest '" + q->name + "' was saved with a target that no longer exists; it is replaced");
                // Only the live quest is switched off. The indices, progress and completed mark
                // just copied stay in place, and the record is not changed.
                q->active = false;
            }
        }
    }
};

// Saves one whole number per cave variant, keyed by name. The number is the entry itself, with no
// object around it, so ReadInt serves directly as the entry reader and a null entry reads as 0.
struct Floors {
    static std::optional<FloorsDict> Snapshot(const GameData::FloorMap& live) {
        FloorsDict floors;
        for (auto& [cave, floor] : live) floors[cave] = floor;
        return floors;
    }
    static void Write(const FloorsDict& floors, Emitter& e) {
        WriteEnumDict(floors, e, [&](int floor) { e.Int(floor); });
    }
    static std::optional<FloorsDict> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        return ReadEnumDict<LevelManager::CaveVariants>(*m, path, 0, ReadInt);
    }
    static bool Repair(std::optional<FloorsDict>& v, Context&) {
        // Empty counts as missing, and the result lists each cave variant at 0. A partly filled
        // dictionary passes, because Merge supplies 0 for the rest.
        if (v && !v->empty()) return false;
        v.emplace();
        for (auto& [cave, name] : engine::EnumNames<LevelManager::CaveVariants>::values) (*v)[cave] = 0;
        return true;
    }
    static std::optional<FloorsDict> NewGame(Context&) { return FloorsDict{}; }
    // By the live keys, which hold every cave.
    static void Merge(GameData::FloorMap& live, std::optional<FloorsDict>& in, Context&) {
        // Caves not yet in the live map are added at 0 before the second loop, which goes by live
        // keys; otherwise their saved floor would be lost.
        for (auto& [cave, name] : engine::EnumNames<LevelManager::CaveVariants>::values)
            if (!live.count(cave)) live[cave] = 0;
        for (auto& [cave, floor] : live) {
            int v = 0;
            if (in) {
                auto it = in->find(cave);
                // A negative floor from the file is raised to 0, so -1 becomes 0 and 12 stays 12.
                if (it != in->end()) v = std::max(0, it->second);
            }
            floor = v;
        }
    }
};

// Keeps the story progress as an array of optional flags whose index is the link between all
// parts: slot i is written and read under kNames[i], and Snapshot fills it from position i of the
// live Flags. A change of order in one place has to be made in the others.
struct StoryFlags {
    static std::optional<Story> Snapshot(const StoryStates& live) {
        Story story;
        auto flags = live.Flags();
        for (int i = 0; i < Story::kCount; ++i) story.flags[static_cast<size_t>(i)] = ValueOf<BoolVariable, bool>(flags[static_cast<size_t>(i)]);
        return story;
    }
    static void Write(const Story& s, Emitter& e) {
        e.Begin('{');
        for (int i = 0; i < Story::kCount; ++i) {
            e.Key(Story::kNames[i]);
            WriteOptional(s.flags[static_cast<size_t>(i)], e, [&](bool b) { e.Var([&] { e.Bool(b); }); });
        }
        e.End('}');
    }
    static std::optional<Story> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        ExpectObject(*m, path);
        Story s;
        for (int i = 0; i < Story::kCount; ++i)
            s.flags[static_cast<size_t>(i)] = VarBool(Member(*m, Story::kNames[i]), path + "." + Story::kNames[i]);
        return s;
    }
    static bool Repair(std::optional<Story>& v, Context&) {
        // A story that is present can still fail Validate. It is then rebuilt from its own values
        // and not from scratch, so what AsValues gives is carried over.
        if (v && v->Validate()) return false;
        TutorialStatesValues old = v ? v->AsValues() : TutorialStatesValues{};
        // The order here decides the name a flag is saved under, since slot i belongs to
        // kNames[i]. The array has eleven entries; if kCount grew without a new entry here, the
        // remainder would silently be false, while too many entries would not compile.
        const bool values[Story::kCount] = {old.hasSeenIntro,          old.hasSeenTutorial,       old.hasSeenBlacksmith, old.hasFinishedBlacksmith,
                                            old.hasSeenShopkeeper,     old.hasFinishedShopkeeper, old.hasFinishedIntro,  old.hasSeenWitchIntro,
                                            old.hasOpenedVoidEntrance, old.hasWatchedEnding,      old.hasCompletedBombRoom};
        Story s;
        for (size_t i = 0; i < Story::kCount; ++i) s.flags[i] = values[i];
        v = s;
        return true;
    }
    static std::optional<Story> NewGame(Context&) { return Story{}; }
    static void Merge(StoryStates& live, std::optional<Story>& in, Context&) {
        live.CopyStates(in ? in->AsValues() : TutorialStatesValues{});
    }
};

// Saves use, tier and remaining time per potion type. As with the stats, the assets are not saved;
// Merge finds them by type and writes the three values into them.
struct Potions {
    static std::optional<PotionsDict> Snapshot(const GameData::PotionMap& live) {
        PotionsDict ps;
        for (auto& [type, p] : live)
            ps[type] = p ? std::optional<PotionEntry>(PotionEntry{p->HasUsed, p->tier, p->TimeRemaining}) : std::nullopt;
        return ps;
    }
    static void Write(const PotionsDict& potions, Emitter& e) {
        WriteEnumDict(potions, e, [&](const std::optional<PotionEntry>& p) {
            WriteOptional(p, e, [&](const PotionEntry& entry) {
                e.Begin('{');
                e.Key("HasUsed");
                e.Bool(entry.HasUsed);
                e.Key("tier");
                e.Int(entry.tier);
                e.Key("TimeRemaining");
                e.Int(entry.TimeRemaining);
                e.End('}');
            });
        });
    }
    static std::optional<PotionsDict> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        return ReadEnumDict<PotionSO::PotionType>(*m, path, std::optional<PotionEntry>{}, [](const Json& j, const std::string& p) {
            ExpectObject(j, p);
            PotionEntry e;
            if (const Json* v = Member(j, "HasUsed")) e.HasUsed = ReadBool(*v, p + ".HasUsed");
            if (const Json* v = Member(j, "tier")) e.tier = ReadInt(*v, p + ".tier");
            if (const Json* v = Member(j, "TimeRemaining")) e.TimeRemaining = ReadInt(*v, p + ".TimeRemaining");
            return e;
        });
    }
    static bool Repair(std::optional<PotionsDict>& v, Context&) {
        // An empty dictionary is filled with a default entry for each potion type. Single missing
        // types are not added here, as Merge gives them the same default.
        if (v && !v->empty()) return false;
        v.emplace();
        for (auto& [type, name] : engine::EnumNames<PotionSO::PotionType>::values) (*v)[type] = PotionEntry{};
        return true;
    }
    static std::optional<PotionsDict> NewGame(Context&) { return PotionsDict{}; }
    // By the live keys (every registered potion).
    static void Merge(GameData::PotionMap& live, std::optional<PotionsDict>& in, Context&) {
        // Registered potions missing from the live map are added first, so their saved entries
        // have an asset to go to. The loop below goes by live keys and skips types without an
        // asset.
        for (PotionSO* p : engine::AssetRegistry::Get().All<PotionSO>())
            if (!live.count(p->type)) live[p->type] = p;
        for (auto& [type, potion] : live) {
            if (!potion) continue;
            std::optional<PotionEntry> e;
            if (in) {
                auto it = in->find(type);
                if (it != in->end()) e = it->second;
            }
            PotionEntry v = e.value_or(PotionEntry{});
            potion->SetTier(v.tier);
            // The time is held between 0 and the maximum, so -3 becomes 0 and anything above
            // MaxExpireTime becomes that limit. A changed maximum therefore also shortens times
            // saved under a longer one.
            potion->TimeRemaining = std::clamp(v.TimeRemaining, 0, PotionSO::MaxExpireTime());
            potion->HasUsed = v.HasUsed;
        }
    }
};

// Keeps two things in one object: the unlocked and claimed marks by achievement id, and a fixed
// set of counters. The counters are tied together by index, so position i in the live Counters, in
// the record and in kNames has to mean the same counter.
struct AchievementStates {
    static std::optional<Achievements> Snapshot(AchievementDatabase* live) {
        if (!live) return std::nullopt;
        Achievements a;
        for (auto& [id, s] : live->achievementStates) a.achievementStates[id] = s;
        Counters c;
        auto counters = live->additionalData.Counters();
        for (size_t i = 0; i < counters.size(); ++i) c[i] = ValueOf<IntVariable, int>(counters[i]);
        a.additionalData = c;
        return a;
    }
    static void Write(const Achievements& a, Emitter& e) {
        e.Begin('{');
        e.Key("achievementStates");
        e.Begin('{');
        for (auto& [id, s] : a.achievementStates) {
            e.Key(id);
            WriteOptional(s, e, [&](const AchievementState& state) {
                e.Begin('{');
                e.Key("unlocked");
                e.Bool(state.unlocked);
                e.Key("claimed");
                e.Bool(state.claimed);
                e.End('}');
            });
        }
        e.End('}');
        e.Key("additionalData");
        WriteOptional(a.additionalData, e, [&](const Counters& c) {
            e.Begin('{');
            for (int i = 0; i < AchievementAdditionalData::kCount; ++i) {
                e.Key(AchievementAdditionalData::kNames[i]);
                WriteOptional(c[static_cast<size_t>(i)], e, [&](int v) { e.Var([&] { e.Int(v); }); });
            }
            e.End('}');
        });
        e.End('}');
    }
    static std::optional<Achievements> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        ExpectObject(*m, path);
        Achievements a;
        if (const Json* st = Member(*m, "achievementStates"); !Missing(st)) {
            ExpectObject(*st, path + ".achievementStates");
            for (auto it = st->begin(); it != st->end(); ++it) {
                std::string p = path + ".achievementStates." + it.key();
                if (it->is_null()) {
                    // The id is kept although its state is null. It stays in the record and takes
                    // part in the key union, where Merge gives it a default state.
                    a.achievementStates[it.key()] = std::nullopt;
                    continue;
                }
                ExpectObject(*it, p);
                AchievementState s;
                if (const Json* v = Member(*it, "unlocked")) s.unlocked = ReadBool(*v, p + ".unlocked");
                if (const Json* v = Member(*it, "claimed")) s.claimed = ReadBool(*v, p + ".claimed");
                a.achievementStates[it.key()] = s;
            }
        }
        if (const Json* ad = Member(*m, "additionalData"); !Missing(ad)) {
            ExpectObject(*ad, path + ".additionalData");
            Counters c;
            for (int i = 0; i < AchievementAdditionalData::kCount; ++i)
                c[static_cast<size_t>(i)] = VarInt(Member(*ad, AchievementAdditionalData::kNames[i]),
                                                   path + ".additionalData." + AchievementAdditionalData::kNames[i]);
            // Set even when single counters are missing, which stay empty inside it. It remains
            // unset only if the file has no additionalData at all or null, and Merge then starts
            // the counters anew.
            a.additionalData = c;
        }
        return a;
    }
    static bool Repair(std::optional<Achievements>& v, Context& c) {
        if (v) return false;
        v = Achievements{};
        // The ids come from the states the live database holds now. Without a database the result
        // is an empty but present value, so the field still counts as repaired.
        if (c.live.achievementDatabase)
            for (auto& [id, s] : c.live.achievementDatabase->achievementStates) v->achievementStates[id] = AchievementState{};
        return true;
    }
    static std::optional<Achievements> NewGame(Context& c) {
        Achievements a;
        if (c.live.achievementDatabase)
            for (auto& [id, s] : c.live.achievementDatabase->CreateAchievementStatuses()) a.achievementStates[id] = s;
        return a;
    }
    static void Merge(AchievementDatabase* a, std::optional<Achievements>& in, Context&) {
        if (!a) return;
        for (AchievementSO* so : a->achievements)
            if (so && a->achievementStates.find(so->id) == a->achievementStates.end())
                a->achievementStates.emplace(so->id, AchievementState{});
        // An id that is live but not in the record is reset to a default state and does not keep
        // its live marks, so progress from before the load does not leak into the loaded game.
        MergeKeyUnion(
            a->achievementStates, in ? &in->achievementStates : nullptr, [] { return std::optional<AchievementState>(); },
            [](AchievementState& live, const std::optional<AchievementState>& saved) { live.Copy(saved.value_or(AchievementState{})); });
        if (in && in->additionalData) a->additionalData.CopyValues(*in->additionalData);
        else a->additionalData.NewData();
    }
};

// Keeps one on or off flag per skill id. Skill points are not in the record; Merge recalculates
// them once the flags are in place.
struct SkillStates {
    static std::optional<Skills> Snapshot(SkillsDatabase* live) {
        if (!live) return std::nullopt;
        Skills s;
        for (auto& [id, on] : live->skillStates) s.skillStates[id] = on;
        return s;
    }
    static void Write(const Skills& s, Emitter& e) {
        e.Begin('{');
        e.Key("skillStates");
        e.Begin('{');
        for (auto& [id, on] : s.skillStates) {
            e.Key(id);
            e.Bool(on);
        }
        e.End('}');
        e.End('}');
    }
    static std::optional<Skills> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        ExpectObject(*m, path);
        Skills s;
        if (const Json* st = Member(*m, "skillStates"); !Missing(st)) {
            ExpectObject(*st, path + ".skillStates");
            for (auto it = st->begin(); it != st->end(); ++it)
                s.skillStates[it.key()] = it->is_null() ? false : ReadBool(*it, path + ".skillStates." + it.key());
        }
        return s;
    }
    static bool Repair(std::optional<Skills>& v, Context& c) {
        if (v) return false;
        v = Skills{};
        if (c.live.skillsDatabase)
            for (auto& [id, on] : c.live.skillsDatabase->skillStates) v->skillStates[id] = false;
        return true;
    }
    static std::optional<Skills> NewGame(Context& c) {
        Skills s;
        if (c.live.skillsDatabase)
            for (auto& [id, on] : c.live.skillsDatabase->CreateSkillStates()) s.skillStates[id] = on;
        return s;
    }
    static void Merge(SkillsDatabase* s, std::optional<Skills>& in, Context& c) {
        if (!s) return;
        s->FillMissingStates();
        // Saved skills without a live key are added, and live skills that the record lacks are
        // switched off.
        MergeKeyUnion(s->skillStates, in ? &in->skillStates : nullptr, [] { return false; },
                      [](bool& live, bool saved) { live = saved; });
        s->FillMissingStates();
        s->MakeInstance();
        // Runs last, after the flags are final. It is given the achievement database as the walk
        // has left it so far, so moving the rows of the table can change what it sees.
        s->CalculateSkillPoints(c.live.achievementDatabase);
    }
};

// Keeps one viewed mark per dialogue, tied to its place in the live list. Inserting a dialogue in
// the middle of that list shifts the marks of those behind it, whereas adding one at the end
// leaves them in place.
struct Dialogues {
    static std::optional<DialogueEntries> Snapshot(const GameData::DialogueList& live) {
        DialogueEntries ds;
        for (auto* d : live) ds.push_back(d ? std::optional<Dialogue>(Dialogue{d->hasViewed}) : std::nullopt);
        return ds;
    }
    static void Write(const DialogueEntries& list, Emitter& e) {
        WriteList(list, e, [&](const Dialogue& d) {
            e.Begin('{');
            e.Key("hasViewed");
            e.Bool(d.hasViewed);
            e.End('}');
        });
    }
    static std::optional<DialogueEntries> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        return ReadList<Dialogue>(*m, path, [](const Json* e, const std::string& p) {
            ExpectObject(*e, p);
            Dialogue dl;
            if (const Json* v = Member(*e, "hasViewed")) dl.hasViewed = ReadBool(*v, p + ".hasViewed");
            return dl;
        });
    }
    static bool Repair(std::optional<DialogueEntries>& v, Context&) {
        if (v) return false;
        v.emplace();
        return true;
    }
    static std::optional<DialogueEntries> NewGame(Context&) { return DialogueEntries{}; }
    // All unviewed, then by position.
    static void Merge(GameData::DialogueList& live, std::optional<DialogueEntries>& in, Context&) {
        // Clears the marks first, so dialogues the saved list does not reach, or holds as null,
        // end up unviewed and do not keep the mark from before the load.
        for (DialogueSO* d : live)
            if (d) d->hasViewed = false;
        if (!in) return;
        for (size_t i = 0; i < in->size() && i < live.size(); ++i)
            if (live[i] && (*in)[i]) live[i]->hasViewed = (*in)[i]->hasViewed;
    }
};

// The pinned stat type, saved as its number; never repaired, `None` when the
// file lacks it or names no stat type.
struct Pinned {
    static constexpr int kNone = static_cast<int>(StatSO::StatTypes::None);
    static std::optional<int> Snapshot(StatSO::StatTypes live) { return static_cast<int>(live); }
    static void Write(const int& v, Emitter& e) { e.Int(v); }
    static std::optional<int> Read(const Json* m, const std::string& path) {
        // Missing gives a value and not nullopt, so after Read the field is always present and
        // Repair has nothing to do.
        if (Missing(m)) return kNone;
        int v = ReadInt(*m, path);
        // The number is checked by asking for its name: a value outside the enumeration has none.
        // This keeps an undefined stat type from reaching the live member through the cast in
        // Merge.
        if (!engine::EnumToName(static_cast<StatSO::StatTypes>(v))) {
            ReadWarning("Skipped unknown pinnedUnlockable " + std::to_string(v) + " in the save file");
            v = kNone;
        }
        return v;
    }
    static bool Repair(std::optional<int>&, Context&) { return false; }
    static std::optional<int> NewGame(Context&) { return kNone; }
    static void Merge(StatSO::StatTypes& live, std::optional<int>& in, Context&) {
        live = static_cast<StatSO::StatTypes>(in.value_or(kNone));
    }
};

// Keeps the unlocked and viewed marks per effect type. The live side holds them behind shared
// pointers, while the record holds plain copies, so later changes to the live states do not reach
// a snapshot already taken.
struct EffectStates {
    static std::optional<Effects> Snapshot(EffectsDatabase* live) {
        if (!live) return std::nullopt;
        Effects e;
        for (auto& [type, s] : live->effectStates) e.effectStates[type] = s ? std::optional<EffectData>(*s) : std::nullopt;
        return e;
    }
    static void Write(const Effects& fx, Emitter& e) {
        e.Begin('{');
        e.Key("effectStates");
        WriteEnumDict(fx.effectStates, e, [&](const std::optional<EffectData>& s) {
            WriteOptional(s, e, [&](const EffectData& d) {
                e.Begin('{');
                e.Key("unlocked");
                e.Bool(d.unlocked);
                e.Key("viewed");
                e.Bool(d.viewed);
                e.End('}');
            });
        });
        e.End('}');
    }
    static std::optional<Effects> Read(const Json* m, const std::string& path) {
        if (Missing(m)) return std::nullopt;
        ExpectObject(*m, path);
        Effects e;
        if (const Json* st = Member(*m, "effectStates"); !Missing(st))
            e.effectStates = ReadEnumDict<EffectTypes>(*st, path + ".effectStates", std::optional<EffectData>{},
                                                        [](const Json& j, const std::string& p) {
                                                            ExpectObject(j, p);
                                                            EffectData s;
                                                            if (const Json* v = Member(j, "unlocked")) s.unlocked = ReadBool(*v, p + ".unlocked");
                                                            if (const Json* v = Member(j, "viewed")) s.viewed = ReadBool(*v, p + ".viewed");
                                                            return s;
                                                        });
        return e;
    }
    static bool Repair(std::optional<Effects>& v, Context& c) {
        if (v) return false;
        v = Effects{};
        if (c.live.effectsDatabase)
            for (auto& [type, s] : c.live.effectsDatabase->effectStates) v->effectStates[type] = EffectData{};
        return true;
    }
    static std::optional<Effects> NewGame(Context& c) {
        Effects e;
        if (c.live.effectsDatabase)
            for (auto& [type, s] : c.live.effectsDatabase->CreateEffectStates()) e.effectStates[type] = *s;
        return e;
    }
    // Saved entries move into the live states; live keys the save lacks stay.
    static void Merge(EffectsDatabase* e, std::optional<Effects>& in, Context&) {
        if (!e) return;
        e->FillMissingStates();
        if (in)
            for (auto& [type, state] : in->effectStates) e->effectStates[type] = std::make_shared<EffectData>(state.value_or(EffectData{}));
        e->FillMissingStates();
        e->MakeInstance();
    }
};

// ---------------------------------------------------------------- the walk

template <class Handler, auto LiveMember, auto RecordMember>
struct Field {
    // The key in the file, the start of the path in error messages and the name given to the
    // visitor in Describe. Changing it makes older files look as if they lacked the member.
    const char* name;
    // Logged by the Repair walk when the handler reports that it replaced the value.
    const char* warning;
};

// Calls `f` with every row of the table, in file order.
template <class F>
void ForEachField(F&& f) {
// Turns a table row into a Field object whose type carries the handler and both member pointers.
// GameData and SaveRecord therefore need a member of the same name for each row. Live, init and
// Value are not used in this expansion.
#define QUELMIRE_VISIT_FIELD(name, Live, init, Value, Handler, warning) \
    f(Field<Handler, &GameData::name, &SaveRecord::name>{#name, warning});
    QUELMIRE_SAVE_FIELDS(QUELMIRE_VISIT_FIELD)
#undef QUELMIRE_VISIT_FIELD
}

}  // namespace

// Copies the live state into a separate record without changing it. isValidData is no row of the
// table, so it is carried by hand here and in Write and Read.
SaveRecord SaveFields::Snapshot(const GameData& live) {
    SaveRecord r;
    r.isValidData = live.IsValidData();
    // The handler and members are template parameters, so the lambda is instantiated once per row
    // and the calls are resolved at compile time. A handler lacking one of the functions fails to
    // compile.
    ForEachField([&]<class H, auto L, auto R>(Field<H, L, R>) { r.*R = H::Snapshot(live.*L); });
    return r;
}

std::string SaveFields::Write(const SaveRecord& r) {
    std::string out;
    // Room for 65536 bytes up front saves repeated growth while the text is built in small pieces;
    // a longer save still grows as needed.
    out.reserve(64 * 1024);
    Emitter e(out);
    e.Begin('{');
    e.Key("isValidData");
    e.Bool(r.isValidData);
    ForEachField([&]<class H, auto L, auto R>(Field<H, L, R> f) {
        e.Key(f.name);
        // The key is written even when the member is empty, with null as its value, so the file
        // has the same top-level members in the same order each time.
        WriteOptional(r.*R, e, [&](const auto& v) { H::Write(v, e); });
    });
    e.End('}');
    return out;
}

// Produces a record whose gaps are still empty; they are filled only by a following Repair. A
// value of the wrong type throws SaveReadError, and no partial record is returned.
SaveRecord SaveFields::Read(const Json& d, const GameSettingsValues& settingsDefaults) {
    SaveRecord r;
    if (const Json* m = Member(d, "isValidData"); !Missing(m)) r.isValidData = ReadBool(*m, "isValidData");
    ForEachField([&]<class H, auto L, auto R>(Field<H, L, R> f) {
        // Settings alone takes a third argument, the defaults for members the file lacks. The
        // choice has to be made at compile time, because the other handlers have no such overload.
        if constexpr (std::is_same_v<H, Settings>) r.*R = H::Read(Member(d, f.name), f.name, settingsDefaults);
        else r.*R = H::Read(Member(d, f.name), f.name);
    });
    return r;
}

void SaveFields::Repair(SaveRecord& r, const GameData& live) {
    // The context refers to the same record that is being repaired, so a handler can set flags on
    // it while its own value is replaced.
    Context c{engine::Clock::Now(), live, r};
    ForEachField([&]<class H, auto L, auto R>(Field<H, L, R> f) {
        if (H::Repair(r.*R, c)) engine::Log::Warning(f.warning);
    });
}

// Builds the starting record without touching the live data. Some handlers return empty lists or
// dictionaries and rely on Merge to reset the live entries they do not mention.
SaveRecord SaveFields::NewGame(const GameData& live) {
    SaveRecord r;
    Context c{engine::Clock::Now(), live, r};
    ForEachField([&]<class H, auto L, auto R>(Field<H, L, R>) { r.*R = H::NewGame(c); });
    return r;
}

// Writes the record into the live assets row by row. The record is used up in part, as the shop's
// stock is moved out, so take a new Snapshot if a record is needed afterwards.
void SaveFields::Merge(GameData& live, SaveRecord& r) {
    Context c{engine::Clock::Now(), live, r};
    ForEachField([&]<class H, auto L, auto R>(Field<H, L, R>) { H::Merge(live.*L, r.*R, c); });
    // Set after the walk, and to true whatever the record's own isValidData says. An exception in
    // a handler would leave the flag as it was.
    live.SetIsValidData(true);
}

void SaveFields::Describe(GameData& live, engine::FieldVisitor& v) {
    ForEachField([&]<class H, auto L, auto R>(Field<H, L, R> f) {
        // A handler may bring its own Describe; the requires test finds it at compile time. Caves
        // does, because its fixed array needs a detour through a vector, and the other members go
        // to the visitor directly.
        if constexpr (requires { H::Describe(v, f.name, live.*L); }) H::Describe(v, f.name, live.*L);
        else v.Field(f.name, live.*L);
    });
}

}  // namespace game
