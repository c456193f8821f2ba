#pragma once
// The whole game's scenes on a headless world with the real content and a
// fresh data folder: scene tests load an entry scene and step frames.
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Managers/GameManager.h"
#include "game/Scenes/GameScenes.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

namespace flow_test {

class FlowFixture : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
    std::vector<std::string> loaded;  // scene names, in load order
    engine::Subscription loadLog;

    FlowFixture() {
        engine::Application::Reset();
        LoadGameContent();
        game::RegisterGameScenes();
        world().asyncLoadFrames = 1;
        loadLog = world().sceneLoaded.Subscribe([this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.name); });
    }
    ~FlowFixture() override { engine::Application::Reset(); }

    game::GameManager& Manager() { return *game::GameManager::Instance(); }
    std::string Active() { return world().GetActiveScene().name; }
    // Steps until the active scene is `name` or `seconds` of real time pass.
    bool StepUntilScene(const std::string& name, float seconds = 30) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (Active() == name) return true;
            Step();
        }
        return Active() == name;
    }
    size_t Loads(const std::string& name) const {
        size_t n = 0;
        for (auto& s : loaded) n += s == name;
        return n;
    }
    // The first object named `name` holding a T, inactive ones included.
    template <class T>
    T* Named(const std::string& name) {
        for (auto* c : world().FindObjectsOfType<T>(true))
            if (c->gameObject()->name == name) return c;
        return nullptr;
    }
    // A pointer click at the centre of the named widget, through the event system.
    void ClickOn(const std::string& name) {
        auto* rect = Named<engine::RectTransform>(name);
        ASSERT_NE(rect, nullptr) << name;
        engine::Rect r = rect->ScreenRect();
        engine::EventSystem::current()->Click({r.x + r.width / 2, r.y + r.height / 2});
    }
};

}  // namespace flow_test
