#include "game/Saving/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace game::save {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------- names

const char* QuestKindName(QuestKind kind) {
    switch (kind) {
        case QuestKind::AbilityQuest: return "AbilityQuest";
        case QuestKind::EnemyQuest: return "EnemyQuest";
        case QuestKind::FloorQuest: return "FloorQuest";
        case QuestKind::SmeltQuest: return "SmeltQuest";
        case QuestKind::TilesQuest: return "TilesQuest";
    }
    return "AbilityQuest";
}

std::optional<QuestKind> QuestKindFromName(const std::string& className) {
    for (auto k : {QuestKind::AbilityQuest, QuestKind::EnemyQuest, QuestKind::FloorQuest, QuestKind::SmeltQuest, QuestKind::TilesQuest})
        if (className == QuestKindName(k)) return k;
    return std::nullopt;
}

bool IsCaveName(const std::string& name) {
    for (auto* n : kCaveNames)
        if (name == n) return true;
    return false;
}

bool Story::Validate() const {
    for (auto& f : flags)
        if (!f) return false;
    return true;
}

TutorialStatesValues Story::AsValues() const {
    auto v = [&](int i) { return flags[i].value_or(false); };
    TutorialStatesValues t;
    // The intro counts as seen only once it was finished.
    t.hasSeenIntro = flags[0].has_value() && v(6);
    t.hasSeenTutorial = v(1);
    t.hasSeenBlacksmith = v(2);
    t.hasFinishedBlacksmith = v(3);
    t.hasSeenShopkeeper = v(4);
    t.hasFinishedShopkeeper = v(5);
    t.hasFinishedIntro = v(6);
    t.hasSeenWitchIntro = v(7);
    t.hasOpenedVoidEntrance = v(8);
    t.hasWatchedEnding = v(9);
    t.hasCompletedBombRoom = v(10);
    return t;
}

// ---------------------------------------------------------------- writer

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) value = 0.0f;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    bool plain = s.find_first_of(".eE") == std::string::npos;
    for (auto& c : s)
        if (c == 'e') c = 'E';
    if (plain) s += ".0";
    return s;
}

namespace {

void EmitString(const std::string& s, std::string& out) {
    out += '"';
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

void EmitValue(const Json& j, int depth, std::string& out) {
    auto indent = [&](int d) { out.append(static_cast<size_t>(d) * 2, ' '); };
    switch (j.type()) {
        case Json::value_t::object: {
            if (j.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first) out += ",\n";
                first = false;
                indent(depth + 1);
                EmitString(it.key(), out);
                out += ": ";
                EmitValue(it.value(), depth + 1, out);
            }
            out += "\n";
            indent(depth);
            out += "}";
            return;
        }
        case Json::value_t::array: {
            if (j.empty()) {
                out += "[]";
                return;
            }
            out += "[\n";
            bool first = true;
            for (auto& e : j) {
                if (!first) out += ",\n";
                first = false;
                indent(depth + 1);
                EmitValue(e, depth + 1, out);
            }
            out += "\n";
            indent(depth);
            out += "]";
            return;
        }
        case Json::value_t::string: EmitString(j.get_ref<const std::string&>(), out); return;
        case Json::value_t::boolean: out += j.get<bool>() ? "true" : "false"; return;
        case Json::value_t::number_integer: out += std::to_string(j.get<int64_t>()); return;
        case Json::value_t::number_unsigned: out += std::to_string(j.get<uint64_t>()); return;
        case Json::value_t::number_float: out += FormatFloat(static_cast<float>(j.get<double>())); return;
        default: out += "null"; return;
    }
}

Json Var(Json value) { return Json{{"value", std::move(value)}}; }
Json DateJson(const Date& d) { return d.ToIso8601(); }
Json TextJson(const Text& t) { return t ? Json(*t) : Json(nullptr); }

template <class T, class F>
Json OptionalOr(const std::optional<T>& o, F f) {
    return o ? f(*o) : Json(nullptr);
}

Json SettingsJson(const GameSettingsValues& s) {
    Json j = Json::object();
    for (auto& f : GameSettings::Fields()) {
        std::visit(
            [&](auto member) {
                using M = std::remove_cvref_t<decltype(s.*member)>;
                if constexpr (std::is_same_v<M, UpscalingSettings>) j[f.name] = static_cast<int>(s.*member);
                else if constexpr (std::is_same_v<M, float>) j[f.name] = static_cast<double>(s.*member);
                else j[f.name] = s.*member;
            },
            f.member);
    }
    return j;
}

Json ShopJson(const Shop& shop) {
    Json j = Json::object();
    j["Value"] = OptionalOr(shop.Value, [](const ShopPanel& p) {
        Json items = Json::array();
        for (auto& i : p.itemSelection) items.push_back(Json{{"itemId", i.itemId}, {"itemCount", i.itemCount}});
        Json panel = Json::object();
        panel["itemSelection"] = std::move(items);
        panel["refreshTime"] = p.refreshTime ? Var(DateJson(*p.refreshTime)) : Json(nullptr);
        return panel;
    });
    return j;
}

template <class T, class F>
Json ListJson(const std::vector<std::optional<T>>& list, F f) {
    Json a = Json::array();
    for (auto& e : list) a.push_back(e ? f(*e) : Json(nullptr));
    return a;
}

}  // namespace

std::string Emit(const Json& j) {
    std::string out;
    out.reserve(64 * 1024);
    EmitValue(j, 0, out);
    return out;
}

std::string WriteDocument(const SaveRecord& r) {
    auto var = [](auto f) { return [f](const auto& v) { return Var(f(v)); }; };
    auto plain = [](const auto& v) { return Json(v); };
    Json d = Json::object();
    d["isValidData"] = r.isValidData;
    d["savedGameVersion"] = OptionalOr(r.savedGameVersion, var(TextJson));
    d["savedGameTime"] = OptionalOr(r.savedGameTime, var(DateJson));
    d["lastLogin"] = OptionalOr(r.lastLogin, var(DateJson));
    d["playerSettings"] = OptionalOr(r.playerSettings, SettingsJson);
    d["playerInventory"] = OptionalOr(r.playerInventory, [](const auto& inv) {
        Json dict = Json::object();
        for (auto& [id, e] : inv) dict[id] = Json{{"count", e.count}, {"viewed", e.viewed}};
        return Json{{"InventoryDictionary", std::move(dict)}};
    });
    d["smeltingInput"] = OptionalOr(r.smeltingInput, var(TextJson));
    d["smeltingOutputCount"] = OptionalOr(r.smeltingOutputCount, var(plain));
    d["smeltingInputCount"] = OptionalOr(r.smeltingInputCount, var(plain));
    d["isSmelting"] = OptionalOr(r.isSmelting, var(plain));
    d["playerStats"] = OptionalOr(r.playerStats, [](const auto& stats) {
        Json j = Json::object();
        for (auto& [type, e] : stats)
            j[engine::EnumToName(type)] = e ? Json{{"statIndex", e->statIndex}} : Json(nullptr);
        return j;
    });
    d["unlockedCaves"] = OptionalOr(r.unlockedCaves, [&](const auto& l) { return ListJson(l, var(plain)); });
    d["playerCoins"] = OptionalOr(r.playerCoins, var(plain));
    d["buyShopData"] = OptionalOr(r.buyShopData, ShopJson);
    d["sellShopData"] = OptionalOr(r.sellShopData, ShopJson);
    d["quests"] = OptionalOr(r.quests, [](const auto& quests) {
        return ListJson(quests, [](const Quest& q) {
            Json j = Json::object();
            j["$type"] = std::string(QuestKindName(q.kind)) + ", " + kQuestModuleName;
            j["active"] = q.active;
            j["order"] = q.order;
            j["completed"] = q.completed;
            j["progress"] = q.progress;
            j["currentQuestIndex"] = q.currentQuestIndex;
            j["currentVariantIndex"] = q.currentVariantIndex;
            j["refreshTarget"] = q.refreshTarget ? Var(DateJson(*q.refreshTarget)) : Json(nullptr);
            return j;
        });
    });
    d["furthestFloors"] = OptionalOr(r.furthestFloors, [](const auto& floors) {
        Json j = Json::object();
        for (auto& [cave, floor] : floors) j[cave] = floor;
        return j;
    });
    d["lastSmeltedTime"] = OptionalOr(r.lastSmeltedTime, var(DateJson));
    d["enemyKillCounts"] = OptionalOr(r.enemyKillCounts, [&](const auto& l) { return ListJson(l, var(plain)); });
    d["enemyUnlocks"] = OptionalOr(r.enemyUnlocks, [&](const auto& l) { return ListJson(l, var(plain)); });
    d["storyStates"] = OptionalOr(r.storyStates, [](const Story& s) {
        Json j = Json::object();
        for (int i = 0; i < Story::kCount; ++i) j[Story::kNames[i]] = s.flags[i] ? Var(*s.flags[i]) : Json(nullptr);
        return j;
    });
    d["potions"] = OptionalOr(r.potions, [](const auto& potions) {
        Json j = Json::object();
        for (auto& [type, p] : potions)
            j[engine::EnumToName(type)] =
                p ? Json{{"HasUsed", p->HasUsed}, {"tier", p->tier}, {"TimeRemaining", p->TimeRemaining}} : Json(nullptr);
        return j;
    });
    d["achievementDatabase"] = OptionalOr(r.achievementDatabase, [](const Achievements& a) {
        Json states = Json::object();
        for (auto& [id, s] : a.achievementStates)
            states[id] = s ? Json{{"unlocked", s->unlocked}, {"claimed", s->claimed}} : Json(nullptr);
        Json j = Json::object();
        j["achievementStates"] = std::move(states);
        j["additionalData"] = OptionalOr(a.additionalData, [](const Counters& c) {
            Json counters = Json::object();
            for (int i = 0; i < AchievementAdditionalData::kCount; ++i)
                counters[AchievementAdditionalData::kNames[i]] = c[i] ? Var(*c[i]) : Json(nullptr);
            return counters;
        });
        return j;
    });
    d["skillsDatabase"] = OptionalOr(r.skillsDatabase, [](const Skills& s) {
        Json states = Json::object();
        for (auto& [id, on] : s.skillStates) states[id] = on;
        return Json{{"skillStates", std::move(states)}};
    });
    d["hasLoadedShaders"] = OptionalOr(r.hasLoadedShaders, var(plain));
    d["additionalDialogues"] = OptionalOr(r.additionalDialogues, [](const auto& l) {
        return ListJson(l, [](const Dialogue& dl) { return Json{{"hasViewed", dl.hasViewed}}; });
    });
    d["pinnedUnlockable"] = r.pinnedUnlockable;
    d["effectsDatabase"] = OptionalOr(r.effectsDatabase, [](const Effects& e) {
        Json states = Json::object();
        for (auto& [type, s] : e.effectStates)
            states[engine::EnumToName(type)] = s ? Json{{"unlocked", s->unlocked}, {"viewed", s->viewed}} : Json(nullptr);
        return Json{{"effectStates", std::move(states)}};
    });
    d["doneTutorialRoom"] = OptionalOr(r.doneTutorialRoom, var(plain));
    return Emit(d);
}

// ---------------------------------------------------------------- reader

namespace {

thread_local bool quietRead = false;

void ReadWarning(const std::string& text) {
    if (!quietRead) engine::Log::Warning(text);
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) { throw SaveReadError(what + " at " + path); }

const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

bool Missing(const Json* j) { return !j || j->is_null(); }

void ExpectObject(const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected an object");
}
void ExpectArray(const Json& j, const std::string& path) {
    if (!j.is_array()) Fail(path, "expected an array");
}

bool ReadBool(const Json& j, const std::string& path) {
    if (!j.is_boolean()) Fail(path, "expected true or false");
    return j.get<bool>();
}

int ReadInt(const Json& j, const std::string& path) {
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
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
            Fail(path, "expected a whole number in the 32-bit range");
        return static_cast<int>(d);
    }
    Fail(path, "expected a whole number");
}

float ReadFloat(const Json& j, const std::string& path) {
    if (!j.is_number()) Fail(path, "expected a number");
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(path, "number outside the 32-bit float range");
    return static_cast<float>(d);
}

Text ReadText(const Json& j, const std::string& path) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) Fail(path, "expected a text");
    return j.get<std::string>();
}

Date ReadDate(const Json& j, const std::string& path) {
    if (!j.is_string()) Fail(path, "expected a date");
    auto d = Date::ParseIso8601(j.get_ref<const std::string&>());
    if (!d) Fail(path, "not a date: '" + j.get<std::string>() + "'");
    return *d;
}

// A variable object {"value": ...}: none when missing or null; a missing
// "value" keeps the fresh variable's default.
template <class T, class F>
std::optional<T> ReadVar(const Json* j, const std::string& path, T fallback, F read) {
    if (Missing(j)) return std::nullopt;
    ExpectObject(*j, path);
    const Json* v = Member(*j, "value");
    if (!v) return fallback;
    return read(*v, path + ".value");
}

std::optional<bool> VarBool(const Json* j, const std::string& p) { return ReadVar<bool>(j, p, false, ReadBool); }
std::optional<int> VarInt(const Json* j, const std::string& p) { return ReadVar<int>(j, p, 0, ReadInt); }
std::optional<Text> VarText(const Json* j, const std::string& p) { return ReadVar<Text>(j, p, Text{}, ReadText); }
std::optional<Date> VarDate(const Json* j, const std::string& p) {
    if (Missing(j)) return std::nullopt;
    ExpectObject(*j, p);
    const Json* v = Member(*j, "value");
    if (!v || v->is_null()) return Date::MinValue();
    return ReadDate(*v, p + ".value");
}

template <class T, class F>
std::vector<std::optional<T>> ReadList(const Json& j, const std::string& path, F readElement) {
    ExpectArray(j, path);
    std::vector<std::optional<T>> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string p = path + "[" + std::to_string(i) + "]";
        if (j[i].is_null()) out.emplace_back(std::nullopt);
        else out.emplace_back(readElement(&j[i], p));
    }
    return out;
}

template <class E>
std::optional<E> ReadEnumKey(const std::string& key, const std::string& path) {
    E e{};
    if (engine::EnumFromName(key, e)) return e;
    ReadWarning("Skipped unknown key '" + key + "' in " + path + " of the save file");
    return std::nullopt;
}

GameSettingsValues ReadSettings(const Json& j, const std::string& path, const GameSettingsValues& defaults) {
    ExpectObject(j, path);
    GameSettingsValues s = defaults;
    for (auto& f : GameSettings::Fields()) {
        const Json* m = Member(j, f.name);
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

Shop ReadShop(const Json& j, const std::string& path) {
    ExpectObject(j, path);
    Shop shop;
    const Json* v = Member(j, "Value");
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
            if (const Json* id = Member(e, "itemId")) item.itemId = ReadText(*id, p + ".itemId").value_or("");
            if (const Json* c = Member(e, "itemCount")) item.itemCount = ReadInt(*c, p + ".itemCount");
            panel.itemSelection.push_back(std::move(item));
        }
    }
    panel.refreshTime = VarDate(Member(*v, "refreshTime"), path + ".Value.refreshTime");
    shop.Value = std::move(panel);
    return shop;
}

Quest ReadQuest(const Json& j, const std::string& path) {
    ExpectObject(j, path);
    const Json* type = Member(j, "$type");
    if (Missing(type) || !type->is_string() || type->get_ref<const std::string&>().empty())
        throw SaveReadError("Missing $type property for QuestSO deserialization.");
    const std::string& typeName = type->get_ref<const std::string&>();
    // "ClassName, Module": only the class name counts, any module is accepted.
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

struct DepthGuard {
    int max;
    bool operator()(int depth, Json::parse_event_t, Json&) const {
        if (depth > max) throw SaveReadError("the document is nested deeper than " + std::to_string(max) + " levels");
        return true;
    }
};

}  // namespace

SaveRecord ReadDocument(const std::string& text, const ReadLimits& limits, const GameSettingsValues* settingsDefaults) {
    if (text.size() > limits.maxBytes)
        throw SaveReadError("the document is larger than " + std::to_string(limits.maxBytes) + " bytes");
    Json d;
    try {
        // The parser rejects invalid UTF-8 inside texts.
        d = Json::parse(text, DepthGuard{limits.maxDepth});
    } catch (const Json::exception& e) {
        throw SaveReadError(std::string("not a valid JSON document: ") + e.what());
    }
    if (!d.is_object()) throw SaveReadError("the document is not a JSON object");
    struct Quiet {
        bool old = quietRead;
        explicit Quiet(bool q) { quietRead = q; }
        ~Quiet() { quietRead = old; }
    } quiet(limits.quiet);

    SaveRecord r;
    if (const Json* m = Member(d, "isValidData"); !Missing(m)) r.isValidData = ReadBool(*m, "isValidData");
    r.savedGameVersion = VarText(Member(d, "savedGameVersion"), "savedGameVersion");
    r.savedGameTime = VarDate(Member(d, "savedGameTime"), "savedGameTime");
    r.lastLogin = VarDate(Member(d, "lastLogin"), "lastLogin");
    if (const Json* m = Member(d, "playerSettings"); !Missing(m)) r.playerSettings = ReadSettings(*m, "playerSettings", settingsDefaults ? *settingsDefaults : GameSettingsValues{});
    if (const Json* m = Member(d, "playerInventory"); !Missing(m)) {
        ExpectObject(*m, "playerInventory");
        Dict<std::string, InventoryEntry> inv;
        if (const Json* dict = Member(*m, "InventoryDictionary"); !Missing(dict)) {
            ExpectObject(*dict, "playerInventory.InventoryDictionary");
            for (auto it = dict->begin(); it != dict->end(); ++it) {
                std::string p = "playerInventory.InventoryDictionary." + it.key();
                if (it->is_null()) continue;  // an entry without data holds nothing
                ExpectObject(*it, p);
                InventoryEntry e;
                if (const Json* c = Member(*it, "count")) e.count = ReadInt(*c, p + ".count");
                if (const Json* v = Member(*it, "viewed")) e.viewed = ReadBool(*v, p + ".viewed");
                inv[it.key()] = e;
            }
        }
        r.playerInventory = std::move(inv);
    }
    r.smeltingInput = VarText(Member(d, "smeltingInput"), "smeltingInput");
    r.smeltingOutputCount = VarInt(Member(d, "smeltingOutputCount"), "smeltingOutputCount");
    r.smeltingInputCount = VarInt(Member(d, "smeltingInputCount"), "smeltingInputCount");
    r.isSmelting = VarBool(Member(d, "isSmelting"), "isSmelting");
    if (const Json* m = Member(d, "playerStats"); !Missing(m)) {
        ExpectObject(*m, "playerStats");
        Dict<StatSO::StatTypes, std::optional<StatEntry>> stats;
        for (auto it = m->begin(); it != m->end(); ++it) {
            std::string p = "playerStats." + it.key();
            auto type = ReadEnumKey<StatSO::StatTypes>(it.key(), "playerStats");
            if (!type) continue;
            if (it->is_null()) {
                stats[*type] = std::nullopt;
                continue;
            }
            ExpectObject(*it, p);
            StatEntry e;
            if (const Json* s = Member(*it, "statIndex")) e.statIndex = ReadInt(*s, p + ".statIndex");
            stats[*type] = e;
        }
        r.playerStats = std::move(stats);
    }
    if (const Json* m = Member(d, "unlockedCaves"); !Missing(m)) r.unlockedCaves = ReadList<bool>(*m, "unlockedCaves", VarBool);
    r.playerCoins = VarInt(Member(d, "playerCoins"), "playerCoins");
    if (const Json* m = Member(d, "buyShopData"); !Missing(m)) r.buyShopData = ReadShop(*m, "buyShopData");
    if (const Json* m = Member(d, "sellShopData"); !Missing(m)) r.sellShopData = ReadShop(*m, "sellShopData");
    if (const Json* m = Member(d, "quests"); !Missing(m))
        r.quests = ReadList<Quest>(*m, "quests", [](const Json* e, const std::string& p) { return ReadQuest(*e, p); });
    if (const Json* m = Member(d, "furthestFloors"); !Missing(m)) {
        ExpectObject(*m, "furthestFloors");
        Dict<std::string, int> floors;
        for (auto it = m->begin(); it != m->end(); ++it) {
            if (!IsCaveName(it.key())) {
                ReadWarning("Skipped unknown key '" + it.key() + "' in furthestFloors of the save file");
                continue;
            }
            floors[it.key()] = it->is_null() ? 0 : ReadInt(*it, "furthestFloors." + it.key());
        }
        r.furthestFloors = std::move(floors);
    }
    r.lastSmeltedTime = VarDate(Member(d, "lastSmeltedTime"), "lastSmeltedTime");
    if (const Json* m = Member(d, "enemyKillCounts"); !Missing(m)) r.enemyKillCounts = ReadList<int>(*m, "enemyKillCounts", VarInt);
    if (const Json* m = Member(d, "enemyUnlocks"); !Missing(m)) r.enemyUnlocks = ReadList<bool>(*m, "enemyUnlocks", VarBool);
    if (const Json* m = Member(d, "storyStates"); !Missing(m)) {
        ExpectObject(*m, "storyStates");
        Story s;
        for (int i = 0; i < Story::kCount; ++i)
            s.flags[i] = VarBool(Member(*m, Story::kNames[i]), std::string("storyStates.") + Story::kNames[i]);
        r.storyStates = s;
    }
    if (const Json* m = Member(d, "potions"); !Missing(m)) {
        ExpectObject(*m, "potions");
        Dict<PotionSO::PotionType, std::optional<PotionEntry>> potions;
        for (auto it = m->begin(); it != m->end(); ++it) {
            std::string p = "potions." + it.key();
            auto type = ReadEnumKey<PotionSO::PotionType>(it.key(), "potions");
            if (!type) continue;
            if (it->is_null()) {
                potions[*type] = std::nullopt;
                continue;
            }
            ExpectObject(*it, p);
            PotionEntry e;
            if (const Json* v = Member(*it, "HasUsed")) e.HasUsed = ReadBool(*v, p + ".HasUsed");
            if (const Json* v = Member(*it, "tier")) e.tier = ReadInt(*v, p + ".tier");
            if (const Json* v = Member(*it, "TimeRemaining")) e.TimeRemaining = ReadInt(*v, p + ".TimeRemaining");
            potions[*type] = e;
        }
        r.potions = std::move(potions);
    }
    if (const Json* m = Member(d, "achievementDatabase"); !Missing(m)) {
        ExpectObject(*m, "achievementDatabase");
        Achievements a;
        if (const Json* st = Member(*m, "achievementStates"); !Missing(st)) {
            ExpectObject(*st, "achievementDatabase.achievementStates");
            for (auto it = st->begin(); it != st->end(); ++it) {
                std::string p = "achievementDatabase.achievementStates." + it.key();
                if (it->is_null()) {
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
            ExpectObject(*ad, "achievementDatabase.additionalData");
            Counters c;
            for (int i = 0; i < AchievementAdditionalData::kCount; ++i)
                c[i] = VarInt(Member(*ad, AchievementAdditionalData::kNames[i]),
                              std::string("achievementDatabase.additionalData.") + AchievementAdditionalData::kNames[i]);
            a.additionalData = c;
        }
        r.achievementDatabase = std::move(a);
    }
    if (const Json* m = Member(d, "skillsDatabase"); !Missing(m)) {
        ExpectObject(*m, "skillsDatabase");
        Skills s;
        if (const Json* st = Member(*m, "skillStates"); !Missing(st)) {
            ExpectObject(*st, "skillsDatabase.skillStates");
            for (auto it = st->begin(); it != st->end(); ++it)
                s.skillStates[it.key()] = it->is_null() ? false : ReadBool(*it, "skillsDatabase.skillStates." + it.key());
        }
        r.skillsDatabase = std::move(s);
    }
    r.hasLoadedShaders = VarBool(Member(d, "hasLoadedShaders"), "hasLoadedShaders");
    if (const Json* m = Member(d, "additionalDialogues"); !Missing(m))
        r.additionalDialogues = ReadList<Dialogue>(*m, "additionalDialogues", [](const Json* e, const std::string& p) {
            ExpectObject(*e, p);
            Dialogue dl;
            if (const Json* v = Member(*e, "hasViewed")) dl.hasViewed = ReadBool(*v, p + ".hasViewed");
            return dl;
        });
    if (const Json* m = Member(d, "pinnedUnlockable"); !Missing(m)) {
        int v = ReadInt(*m, "pinnedUnlockable");
        bool known = engine::EnumToName(static_cast<StatSO::StatTypes>(v)) != nullptr;
        if (!known) {
            ReadWarning("Skipped unknown pinnedUnlockable " + std::to_string(v) + " in the save file");
            v = static_cast<int>(StatSO::StatTypes::None);
        }
        r.pinnedUnlockable = v;
    }
    if (const Json* m = Member(d, "effectsDatabase"); !Missing(m)) {
        ExpectObject(*m, "effectsDatabase");
        Effects e;
        if (const Json* st = Member(*m, "effectStates"); !Missing(st)) {
            ExpectObject(*st, "effectsDatabase.effectStates");
            for (auto it = st->begin(); it != st->end(); ++it) {
                std::string p = "effectsDatabase.effectStates." + it.key();
                auto type = ReadEnumKey<EffectTypes>(it.key(), "effectsDatabase.effectStates");
                if (!type) continue;
                if (it->is_null()) {
                    e.effectStates[*type] = std::nullopt;
                    continue;
                }
                ExpectObject(*it, p);
                EffectData s;
                if (const Json* v = Member(*it, "unlocked")) s.unlocked = ReadBool(*v, p + ".unlocked");
                if (const Json* v = Member(*it, "viewed")) s.viewed = ReadBool(*v, p + ".viewed");
                e.effectStates[*type] = s;
            }
        }
        r.effectsDatabase = std::move(e);
    }
    r.doneTutorialRoom = VarBool(Member(d, "doneTutorialRoom"), "doneTutorialRoom");
    return r;
}

}  // namespace game::save
