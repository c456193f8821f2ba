/*
 * Turns save text into a SaveRecord and back, leaving the member-by-member work to SaveFields. A
 * read checks size first, then parses under a depth limit, requires an object at the top and only
 * then hands the document on. Parser errors and the limits checked here surface as SaveReadError,
 * while ReadWarning logs unless the current thread is inside a quiet read.
 */
#include "game/Saving/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/Saving/SaveFields.h"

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

// Compares against QuestKindName, so both directions share one spelling per kind; the match is
// exact and case-sensitive.
std::optional<QuestKind> QuestKindFromName(const std::string& className) {
    for (auto k : {QuestKind::AbilityQuest, QuestKind::EnemyQuest, QuestKind::FloorQuest, QuestKind::SmeltQuest, QuestKind::TilesQuest})
        if (className == QuestKindName(k)) return k;
    return std::nullopt;
}

// Tests presence, not value: a flag stored as false passes, a missing one fails.
bool Story::Validate() const {
    for (auto& f : flags)
        if (!f) return false;
    return true;
}

// Indices follow the order of kNames, so reordering that list means changing these too. A missing
// flag reads as false.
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
    // JSON has no NaN or infinity, so these are written as 0.0.
    if (!std::isfinite(value)) value = 0.0f;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    // For example, 3 becomes "3.0", 0.5 stays as it is, and 100000 comes out as "1e+05" and ends
    // as "1E+05" without a suffix.
    bool plain = s.find_first_of(".eE") == std::string::npos;
    for (auto& c : s)
        if (c == 'e') c = 'E';
    if (plain) s += ".0";
    return s;
}

std::string WriteDocument(const SaveRecord& record) { return SaveFields::Write(record); }

// ---------------------------------------------------------------- reader

namespace {

// Per thread, so a quiet read on one thread doesn't silence warnings on another.
thread_local bool quietRead = false;

struct DepthGuard {
    int max;
    bool operator()(int depth, Json::parse_event_t, Json&) const {
        // Not a Json::exception, so it passes the parser catch in ReadDocument with its message
        // intact.
        if (depth > max) throw SaveReadError("the document is nested deeper than " + std::to_string(max) + " levels");
        return true;
    }
};

}  // namespace

void ReadWarning(const std::string& text) {
    if (!quietRead) engine::Log::Warning(text);
}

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
    // Restores the earlier setting even when the read throws.
    struct Quiet {
        bool old = quietRead;
        explicit Quiet(bool q) { quietRead = q; }
        ~Quiet() { quietRead = old; }
    } quiet(limits.quiet);
    return SaveFields::Read(d, settingsDefaults ? *settingsDefaults : GameSettingsValues{});
}

}  // namespace game::save
