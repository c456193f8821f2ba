/*
 * Builds a small screen by hand and checks that opening and closing it switches its mask and the
 * particle systems below the achievement root, while a particle system elsewhere keeps its state.
 * The template callback wires the component, and the states lambda then reads the same four flags
 * after creation, after Opened and after Closed.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/UI/InformationUIInitialiser.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class InformationUIInitialiserTest : public testing_support::TestWorld {};

// Hidden from creation; opened and closed with the screen. Particles are
// those under the root at creation, inactive ones included.
TEST_F(InformationUIInitialiserTest, MasksAndParticlesFollowTheScreen) {
    InformationUIInitialiser* init = nullptr;
    engine::RectMask2D* mask = nullptr;
    engine::UIParticleSystem *shown = nullptr, *hidden = nullptr, *outside = nullptr;
    world().Instantiate(engine::Template{"Screen", [&](engine::GameObject& root) {
        root.AddComponent<engine::Canvas>();
        mask = engine::GameObject::Create("View", root.transform())->AddComponent<engine::RectMask2D>();
        engine::GameObject* list = engine::GameObject::Create("Achievements", root.transform());
        shown = engine::GameObject::Create("Stars", list->transform())->AddComponent<engine::UIParticleSystem>();
        engine::GameObject* off = engine::GameObject::Create("Claimed", list->transform());
        hidden = off->AddComponent<engine::UIParticleSystem>();
        off->SetActive(false);
        outside = engine::GameObject::Create("Elsewhere", root.transform())->AddComponent<engine::UIParticleSystem>();
        // The fields are set inside the callback because the particle list is already filled when
        // Instantiate returns; set afterwards, achievementRoot would come too late.
        init = root.AddComponent<InformationUIInitialiser>();
        init->rectMasks = {mask};
        init->achievementRoot = list->transform();
    }});
    ASSERT_EQ(init->uiParticles.size(), 2u);
    auto states = [&] {
        // These are component flags, so hidden can read true although its object stays inactive.
        return std::vector<bool>{mask->enabled(), shown->enabled(), hidden->enabled(), outside->enabled()};
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true})) << "closed from creation";
    init->Opened();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
    init->Closed();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true}));
    // A destroyed particle component is skipped, not touched.
    world().Destroy(shown->gameObject());
    // Lets the destruction take effect before Opened walks the list, which must go on to hidden.
    Step();
    init->Opened();
    EXPECT_TRUE(hidden->enabled());
}

}  // namespace
