/*
 * Builds the list of sizes from the display's modes, selects the entry that matches the settings,
 * and writes a later choice back before applying it. The dropdown's index is a position in
 * filteredResolutions, so the options must be added in exactly that order. A refusal reaches the
 * message line through the manager's event, or from its stored text on Start.
 */
#include "game/Settings/SettingsResolution.h"

#include <algorithm>
#include <set>

#include "game/Settings/SettingsManager.h"

namespace game {

void SettingsResolution::OnEnable() {
    enabledSubscriptions += SettingsManager::OnResolutionRefused.Subscribe([this](const std::string& m) { ShowMessage(m); });
    if (resolutionDropdown)
        enabledSubscriptions += resolutionDropdown->onValueChanged.Subscribe([this](int index) { SetResolution(index); });
}

void SettingsResolution::ShowMessage(const std::string& text) {
    if (messageText) messageText->text = text;
}

void SettingsResolution::Start() {
    engine::Display& display = engine::Display::Current();
    std::vector<engine::Resolution> modes = display.Modes();
    engine::Resolution current = display.CurrentResolution();
    // A display that lists nothing still shows what it is showing.
    if (modes.empty()) modes.push_back(current);
    filteredResolutions.clear();
    std::set<std::string> seen;
    // Modes with the same text would look identical in the dropdown, so only the first of them is
    // kept.
    for (auto& m : modes)
        if (seen.insert(m.ToString()).second) filteredResolutions.push_back(m);
    // Width decides and height breaks ties: 1920x1080, 2560x1440, 1920x1200 becomes 2560x1440,
    // 1920x1200, 1920x1080. Sorting has to precede the search below, which records a position.
    std::stable_sort(filteredResolutions.begin(), filteredResolutions.end(), [](auto& a, auto& b) {
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
    // Stays 0, the largest size, when no entry matches the wanted one.
    currentResolutionIndex = 0;
    int wantW = settings ? settings->resolutionWidth : 0;
    int wantH = settings ? settings->resolutionHeight : 0;
    if (wantW == 0) {
        wantW = current.width;
        wantH = current.height;
    }
    std::vector<std::string> texts;
    for (size_t i = 0; i < filteredResolutions.size(); ++i) {
        const auto& r = filteredResolutions[i];
        texts.push_back(r.ToString());
        if (r.width == wantW && r.height == wantH) currentResolutionIndex = static_cast<int>(i);
    }
    if (resolutionDropdown) {
        resolutionDropdown->ClearOptions();
        resolutionDropdown->AddOptions(texts);
        // Without notifying, because OnEnable has tied the change event to SetResolution, and
        // filling the list would otherwise store a size and apply it.
        resolutionDropdown->SetValueWithoutNotify(currentResolutionIndex);
        resolutionDropdown->RefreshShownValue();
    }
    // Picks up a refusal raised before this object was listening; an empty text clears the line.
    if (SettingsManager* m = SettingsManager::Instance()) ShowMessage(m->ResolutionMessage());
}

void SettingsResolution::SetResolution(int index) {
    if (index < 0 || index >= static_cast<int>(filteredResolutions.size()) || !settings) return;
    const auto& r = filteredResolutions[static_cast<size_t>(index)];
    settings->resolutionHeight = r.height;
    settings->resolutionWidth = r.width;
    currentResolutionIndex = index;
    if (SettingsManager* m = SettingsManager::Instance()) m->ApplySettingsToScene();
}

}  // namespace game
