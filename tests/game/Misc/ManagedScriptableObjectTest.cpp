/*
 * Checks that an asset's begin and end hooks each run once, following its load into and unload
 * from the registry. A small asset type writes every hook call into a shared list, which the tests
 * compare in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "game/Misc/ManagedScriptableObject.h"
#include "support/TestWorld.h"

namespace {

// Lives at file level so that hooks can still write to it while the registry is destroying the
// asset.
std::vector<std::string> hooks;

class Counting : public game::ManagedScriptableObject {
    QUELMIRE_ASSET(Counting)
public:
    void OnBegin() override { hooks.push_back(name + ".begin"); }
    void OnEnd() override { hooks.push_back(name + ".end"); }
};
QUELMIRE_REGISTER_ASSET(Counting)

class ManagedScriptableObjectTest : public testing_support::TestWorld {
protected:
    // The list outlives each test, so it is emptied before the next one.
    void SetUp() override { hooks.clear(); }
};

TEST_F(ManagedScriptableObjectTest, BeginsOnLoadAndEndsOnUnloadOnce) {
    engine::ContentErrors errors;
    ASSERT_TRUE(engine::AssetRegistry::Get().LoadText(R"({"type": "Counting", "name": "Quest"})", "q.json", errors));
    auto* q = engine::AssetRegistry::Get().Find<Counting>("Quest");
    EXPECT_TRUE(q->IsBegun());
    q->OnLoad();  // a second load hook does not begin twice
    engine::AssetRegistry::Reset();
    EXPECT_EQ(hooks, (std::vector<std::string>{"Quest.begin", "Quest.end"}));
}

TEST_F(ManagedScriptableObjectTest, FreshCopiesNeverBeginOrEnd) {
    {
        auto fresh = engine::AssetRegistry::CreateFresh("Counting");
        ASSERT_NE(fresh, nullptr);
        // Calls the unload hook directly, since this copy does not belong to the registry.
        fresh->OnUnload();  // never begun: nothing to end
    }
    EXPECT_TRUE(hooks.empty());
}

}  // namespace
