/*
 * Loads, shows and updates a stored table of best scores. Awake makes blank rows and Start
 * replaces them with the stored ones and hides the panel. Show either displays the table or hands
 * the run's score to CheckScore, which may start NameWait. That routine waits until AcceptName
 * fills tempName, and AddEntry then sorts, stores and displays the result.
 */
#include "game/UI/Highscores.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITweens.h"
#include "game/Managers/GameManager.h"
#include "game/Misc/NumberUtility.h"
#include "game/Saving/SaveJson.h"
#include "game/UI/HighscoreDisplay.h"

namespace game {

namespace {
// At most `limit` characters of UTF-8 text, never cutting one in half.
std::string Truncate(const std::string& s, size_t limit) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls where
        // the first character over the limit begins, so a two-byte letter stays whole.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == limit) return s.substr(0, i);
    }
    return s;
}
// Stable, so equal scores keep their order and a new entry, placed last before sorting, lands
// below older ones of the same score.
void SortBestFirst(std::vector<HighScoreItem>& table) {
    std::stable_sort(table.begin(), table.end(), [](const HighScoreItem& a, const HighScoreItem& b) { return a.score > b.score; });
}
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

std::optional<std::vector<HighScoreItem>> Highscores::Parse(const std::string& text) {
    // With exceptions turned off, bad text comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto it = doc.find("highscoresSerialized");
    if (it == doc.end() || !it->is_array()) return std::nullopt;
    std::vector<HighScoreItem> table;
    for (const auto& entry : *it) {
        // An entry of the wrong shape becomes a blank row instead of failing the whole table.
        HighScoreItem item;
        if (entry.is_object()) {
            if (auto n = entry.find("name"); n != entry.end() && n->is_string()) item.name = Truncate(n->get<std::string>(), MaxNameLength);
            if (auto s = entry.find("score"); s != entry.end() && s->is_number()) {
                double v = s->get<double>();
                constexpr double maxF = std::numeric_limits<float>::max();
                // Clamped before the cast, because converting a double outside float's range is
                // undefined; 1e300 becomes the largest float.
                item.score = std::isfinite(v) ? static_cast<float>(std::clamp(v, -maxF, maxF)) : 0.0f;
            }
        }
        table.push_back(std::move(item));
    }
    // Sorted before resizing, so that of seven stored rows the two lowest are dropped. A short
    // table is filled up with blank rows.
    SortBestFirst(table);
    table.resize(TableSize);
    return table;
}

std::string Highscores::Serialize(const std::vector<HighScoreItem>& table) {
    std::string out = "{\"highscoresSerialized\":[";
    for (size_t i = 0; i < table.size(); ++i) {
        if (i) out += ",";
        // The JSON library quotes the name and escapes quotes and backslashes in it.
        out += "{\"name\":" + nlohmann::json(table[i].name).dump() + ",\"score\":" + save::FormatFloat(table[i].score) + "}";
    }
    return out + "]}";
}

void Highscores::Awake() {
    highscores.assign(TableSize, {});
    canvasGroup = GetComponent<engine::CanvasGroup>();
}

void Highscores::Start() {
    Load();
    // Hidden until shown: its invisible buttons must not catch presses meant
    // for the menu under it.
    SetInteractable(false);
    if (canvasGroup) canvasGroup->alpha = 0;
}

void Highscores::SetInteractable(bool on) {
    if (!canvasGroup) return;
    canvasGroup->interactable = on;
    canvasGroup->blocksRaycasts = on;
}

// A missing or unreadable table is replaced by a blank one, which is written back at once.
void Highscores::Load() {
    auto table = engine::Prefs::HasKey(PrefsKey) ? Parse(engine::Prefs::GetString(PrefsKey)) : std::nullopt;
    if (table) {
        highscores = std::move(*table);
        return;
    }
    if (engine::Prefs::HasKey(PrefsKey)) engine::Log::Warning("The stored high scores could not be read; starting a fresh table");
    highscores.assign(TableSize, {});
    Write();
}

void Highscores::Write() {
    engine::Prefs::SetString(PrefsKey, Serialize(highscores));
    if (!engine::Prefs::Save()) engine::Log::Error("The high scores could not be stored");
}

void Highscores::Show(bool showReplay, bool updateScores) {
    if (canvasGroup) {
        // Buttons stay off until the fade-in completes. Killing the old tween also stops a Hide
        // still in progress from switching the panels off.
        SetInteractable(false);
        fadeTween.Kill();
        fadeTween = engine::UITweens::Fade(canvasGroup, 1, 1).SetLink(this).OnComplete([this] { SetInteractable(true); });
    }
    SetActive(replayButton, showReplay);
    if (updateScores) {
        auto* gm = GameManager::Instance();
        // CheckScore keeps the score in tempScore, so it has to run before the manager's score is
        // cleared.
        CheckScore(gm ? static_cast<float>(gm->score) : 0.0f);
        // One run is offered to the table once.
        if (gm) gm->ClearScore();
    } else {
        Display(false);
    }
}

void Highscores::Hide() {
    // Ends a pending name entry; its score is then not added to the table.
    StopRoutine("NameWait");
    waitingForName = false;
    if (!canvasGroup) return;
    SetInteractable(false);
    fadeTween.Kill();
    engine::GameObject* panel = newHighscore;
    engine::GameObject* table = highscoreDisplay;
    // The panels are switched off after the fade, so they stay visible while it runs.
    fadeTween = engine::UITweens::Fade(canvasGroup, 0, 0.5f).SetLink(this).OnComplete([panel, table] {
        SetActive(panel, false);
        SetActive(table, false);
    });
}

void Highscores::CheckScore(float s) {
    tempName.clear();
    tempScore = s;
    float lowest = highscores.empty() ? 0.0f : highscores.back().score;
    // Strictly greater: with a lowest entry of 100, a score of 100 just shows the table and 101
    // asks for a name. While blank rows remain, a score of 0 does not qualify.
    if (s > lowest) StartRoutine(NameWait(), "NameWait");
    else Display(true);
}

// Checks tempName once a frame. CheckScore empties it before starting the routine, so an earlier
// name cannot end the wait.
engine::Routine Highscores::NameWait() {
    waitingForName = true;
    SetActive(highscoreDisplay, false);
    SetActive(newHighscore, true);
    while (tempName.empty()) co_await engine::NextFrame{};
    waitingForName = false;
    AddEntry();
}

void Highscores::AcceptName() {
    std::string typed = textField ? textField->text() : std::string();
    // Never left empty, since an empty name would keep NameWait waiting.
    tempName = typed.empty() ? "Player" : Truncate(typed, MaxNameLength);
}

void Highscores::AddEntry() {
    if (highscores.empty()) highscores.assign(TableSize, {});
    // Overwrites the lowest row, so the table keeps its size.
    highscores.back() = {tempName, tempScore};
    SortBestFirst(highscores);
    Write();
    Display(false);
}

void Highscores::Display(bool withOwnRow) {
    if (yourScore) {
        if (yourScore->score) yourScore->score->SetText(NumberUtility::General(tempScore));
        yourScore->gameObject()->SetActive(withOwnRow);
    }
    SetActive(newHighscore, false);
    SetActive(highscoreDisplay, true);
    for (size_t i = 0; i < highscores.size() && i < displays.size(); ++i) {
        HighscoreDisplay* row = displays[i];
        if (!row) continue;
        // Escaped so that markup typed into a name shows as plain text.
        if (row->playerName) row->playerName->SetText(engine::RichText::Escape(highscores[i].name));
        // An empty row keeps the scene's placeholder.
        if (highscores[i].score != 0 && row->score) row->score->SetText(NumberUtility::General(highscores[i].score));
    }
}

}  // namespace game
