/*
 * Checks the finer rules of scenes and objects: when loads take effect, what survives them, how
 * destruction treats components, children and handles, and how activity spreads through a
 * hierarchy. Probes and a scene-loaded subscription write to one shared log, which SetUp clears
 * before registering scenes A and B. Tests then drive frames with Step and compare the log,
 * handles or flags. Handles stand in for raw pointers wherever an object may already have been
 * freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

class Probe : public Behaviour {
public:
    std::string tag = "?";
    // Must be set before Awake runs, so it is useful from a template or scene builder, where
    // waking waits until the builder is done.
    bool destroySelfInAwake = false;
    // Off by default, because the number of fixed steps in a frame depends on time and would upset
    // logs that are compared exactly.
    bool traceFixed = false;
    void Awake() override {
        calls.push_back(tag + ".Awake");
        if (destroySelfInAwake) Destroy(gameObject());
    }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void FixedUpdate() override {
        if (traceFixed) calls.push_back(tag + ".FixedUpdate");
    }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// Takes an existing object, so a test can put two probes on one object or on a child.
Probe* AddProbe(GameObject* go, const std::string& tag) {
    auto* p = go->AddComponent<Probe>();
    p->tag = tag;
    return p;
}
Probe* AddProbe(const std::string& tag) { return AddProbe(GameObject::Create(tag), tag); }

class SceneRulesTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        calls.clear();
        // Registration order fixes the build indexes: A is 0 and B is 1, which the by-index loads
        // rely on.
        world().RegisterScene("A", [] { AddProbe("a"); });
        world().RegisterScene("B", [] { AddProbe("b"); });
        sub = world().sceneLoaded.Subscribe([](Scene s, LoadSceneMode) { calls.push_back("loaded:" + s.name); });
    }
    Subscription sub;
};

// Every way to ask for a load waits for the end of the frame it was asked in.
TEST_F(SceneRulesTest, LoadsByNameOrIndexSyncOrAsyncRunAtTheEndOfTheFrame) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. The synchronous
        // cases return an empty pointer, so the isDone check is skipped for them.
        std::shared_ptr<AsyncOperation> (*request)(World&);
    };
    const Case cases[] = {
        {"sync by name", [](World& w) { w.LoadScene("B"); return std::shared_ptr<AsyncOperation>(); }},
        {"sync by index", [](World& w) { w.LoadScene(1); return std::shared_ptr<AsyncOperation>(); }},
        {"async by name", [](World& w) { return w.LoadSceneAsync("B"); }},
        {"async by index", [](World& w) { return w.LoadSceneAsync(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round ends in B, so the next must go back to A first.
        world().LoadSceneNow("A");
        // With one frame, an asynchronous load finishes in the same Step as a synchronous one, so
        // all four cases can share the checks.
        world().asyncLoadFrames = 1;
        Step();
        calls.clear();
        auto op = c.request(world());
        EXPECT_EQ(world().GetActiveScene().name, "A");
        Step();
        EXPECT_EQ(world().GetActiveScene().name, "B");
        // The old scene finished its frame before it went.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "a.Update");
        // The last entry is the load event, so b's Start did not run in the frame that loaded it.
        EXPECT_EQ(calls.back(), "loaded:B");
        if (op) {
            EXPECT_TRUE(op->isDone);
        }
    }
}

TEST_F(SceneRulesTest, AsyncLoadWaitsForActivationAndReportsCompletion) {
    world().LoadSceneNow("A");
    world().asyncLoadFrames = 2;
    auto op = world().LoadSceneAsync("B");
    // Holds the finished load back. Five Steps are well past the two frames it needs, so from then
    // on only this flag keeps it waiting.
    op->allowSceneActivation = false;
    int completed = 0;
    auto s = op->completed.Subscribe([&](AsyncOperation* o) {
        ++completed;
        // Subscribers already see the operation as done when they are notified.
        EXPECT_TRUE(o->isDone);
    });
    Step(5);
    EXPECT_FALSE(op->isDone);
    // Progress stops at 0.9 while activation is withheld.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(world().GetActiveScene().name, "A");
    op->allowSceneActivation = true;
    // The load frames are already spent, so one Step is enough once activation is allowed.
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world().GetActiveScene().name, "B");
}

TEST_F(SceneRulesTest, StartComesBeforeTheFirstFixedUpdateAndUpdate) {
    Time::timeScale = 4;  // a fixed step in the very first frame
    AddProbe("p")->traceFixed = true;
    Step();
    // Awake, OnEnable, Start, at least one FixedUpdate and Update make five. The number of fixed
    // steps is left open, so Update is looked up as the last entry and not by index.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[2], "p.Start");
    EXPECT_EQ(calls[3], "p.FixedUpdate");
    EXPECT_EQ(calls.back(), "p.Update");
}

TEST_F(SceneRulesTest, PersistentTreeSurvivesLoadsWithoutASecondStart) {
    world().LoadSceneNow("A");
    auto* keeper = AddProbe("keep");
    auto* child = AddProbe(GameObject::Create("kid", keeper->transform()), "kid");
    // Only the parent is marked. The kid has to survive because it belongs to the same tree.
    world().DontDestroyOnLoad(keeper->gameObject());
    Handle<Probe> hk(keeper), hc(child);
    Step();
    world().LoadScene("B");
    Step();
    world().LoadScene("A");
    // The first Step carries out the load and the second runs a whole frame in the new scene,
    // where a repeated Start would show up.
    Step(2);
    EXPECT_TRUE(hk);
    EXPECT_TRUE(hc);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "keep.Start"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "keep.OnDisable"), 0);
    EXPECT_EQ(keeper->gameObject()->SceneHandle(), World::PersistentSceneHandle);
}

TEST_F(SceneRulesTest, DestroyInAwakeGetsOnlyItsTeardown) {
    world().LoadSceneNow("A");
    calls.clear();
    Handle<Probe> h;
    world().Instantiate(Template{"dup", [&](GameObject& go) {
        auto* first = AddProbe(&go, "dup");
        // Works because Awake waits for the builder to return. By then the sibling is on the same
        // object too, waiting for an Awake that must not come.
        first->destroySelfInAwake = true;
        AddProbe(&go, "sibling");
        h = first;
    }});
    Step();
    // Scene A's own probe also runs in this frame. rfind with position 0 matches only at the start
    // of the string, so this removes just the entries beginning with "a.".
    std::erase_if(calls, [](const std::string& c) { return c.rfind("a.", 0) == 0; });
    // The sibling, not yet awoken, gets nothing at all.
    EXPECT_EQ(calls, (std::vector<std::string>{"dup.Awake", "dup.OnDisable", "dup.OnDestroy"}));
    EXPECT_FALSE(h);
}

TEST_F(SceneRulesTest, DestroyingOneComponentLeavesItsObject) {
    auto* go = GameObject::Create("thing");
    auto* doomed = AddProbe(go, "doomed");
    auto* kept = AddProbe(go, "kept");
    Handle<Probe> hd(doomed), hk(kept);
    Handle<GameObject> hg(go);
    Step();
    calls.clear();
    Destroy(doomed);
    Destroy(doomed);  // twice is harmless
    EXPECT_TRUE(hd);
    // The doomed probe was added first and would be the normal answer. Lookups skip it as soon as
    // it is marked, although its handle still reads as alive.
    EXPECT_EQ(go->GetComponent<Probe>(), kept);  // already gone for lookups
    Step();
    EXPECT_FALSE(hd);
    EXPECT_TRUE(hk);
    EXPECT_TRUE(hg);
    // The doomed probe gets no Update in its last frame, and two Destroy calls still give a single
    // OnDisable and OnDestroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"kept.Update", "doomed.OnDisable", "doomed.OnDestroy"}));
}

TEST_F(SceneRulesTest, DelayedDestroyWaitsGameTime) {
    auto* p = AddProbe("p");
    Handle<Probe> h(p);
    Destroy(p->gameObject(), 0.5f);
    // Brackets the deadline instead of naming the exact frame: the object is alive after 31 Steps
    // and gone by the 33rd.
    Step(31);
    EXPECT_TRUE(h);
    Step(2);
    EXPECT_FALSE(h);
}

TEST_F(SceneRulesTest, HandlesReadNullOnceUnloadedOrShutDown) {
    world().LoadSceneNow("A");
    auto* a = world().FindObjectOfType<Probe>();
    ASSERT_NE(a, nullptr);
    Handle<Probe> ha(a);
    Handle<GameObject> hgo(a->gameObject());
    world().LoadScene("B");
    Step();
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hgo);
    EXPECT_TRUE(ha == nullptr);

    auto* keeper = AddProbe("keep");
    world().DontDestroyOnLoad(keeper->gameObject());
    Handle<Probe> hk(keeper);
    calls.clear();
    World::Reset();
    EXPECT_FALSE(hk);
    // Shutdown takes persistent objects too, disable first.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.OnDisable", "keep.OnDisable", "b.OnDestroy", "keep.OnDestroy"}));
}

}  // namespace

namespace {

// Destroying some children of a parent that stays keeps the others, in order.
TEST_F(SceneRulesTest, SurvivingParentKeepsItsOtherChildrenInOrder) {
    auto* parent = GameObject::Create("parent");
    // The pointers to kids 1 and 3 dangle after the Step, so later checks use only the surviving
    // entries. The grandchild, which goes with kid 1, is watched through a handle.
    std::vector<GameObject*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(GameObject::Create("kid" + std::to_string(i), parent->transform()));
    auto* grandchild = GameObject::Create("grandchild", kids[1]->transform());
    Handle<GameObject> hg(grandchild);
    Destroy(kids[1]);
    Destroy(kids[3]);
    Step();
    ASSERT_EQ(parent->transform()->childCount(), 3);
    // Kids 0, 2 and 4 remain, so child i must be kid 2i: 0 is kid0, 1 is kid2 and 2 is kid4.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(parent->transform()->GetChild(i)->gameObject(), kids[static_cast<size_t>(i * 2)]);
    EXPECT_FALSE(hg);
    EXPECT_EQ(world().Find("kid3"), nullptr);
    EXPECT_EQ(world().Find("kid4"), kids[4]);
}

// A scene load carried out from inside a frame walk frees the scene's
// behaviours at once: the rest of that walk skips them, and behaviours created
// meanwhile wait for the next walk.
class SceneLoader : public Behaviour {
public:
    std::string target;
    void Update() override {
        calls.push_back("loader.Update");
        // The exchange empties target before the load starts. The load frees this behaviour with
        // its scene, so none of its fields may be touched after the call.
        if (!target.empty()) World::Get().LoadSceneNow(std::exchange(target, {}));
    }
};

TEST_F(SceneRulesTest, BehavioursFreedDuringAWalkAreSkipped) {
    world().RegisterScene("Busy", [] {
        // Created before the probes, so its Update comes first in the walk, with theirs still to
        // come.
        auto* loader = GameObject::Create("loader")->AddComponent<SceneLoader>();
        loader->target = "B";
        for (int i = 0; i < 3; ++i) AddProbe("p" + std::to_string(i));
    });
    world().LoadSceneNow("Busy");
    Step();  // loader.Update loads B; p0..p2 are gone before their Update
    // The three Starts come before loader.Update, so the probes are running when the load takes
    // them away. Then all are disabled, all destroyed, and b wakes, but b.Start is absent because
    // new behaviours wait for the next Step.
    EXPECT_EQ(calls, (std::vector<std::string>{"p0.Awake", "p0.OnEnable", "p1.Awake", "p1.OnEnable", "p2.Awake",
                                               "p2.OnEnable", "loaded:Busy", "p0.Start", "p1.Start", "p2.Start",
                                               "loader.Update", "p0.OnDisable",
                                               "p1.OnDisable", "p2.OnDisable", "p0.OnDestroy", "p1.OnDestroy",
                                               "p2.OnDestroy", "b.Awake", "b.OnEnable", "loaded:B"}))
        << ::testing::PrintToString(calls);
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Start", "b.Update"}));
}

}  // namespace

namespace {

// The active-in-hierarchy flag is kept rather than walked: it must match the
// walk up the parents after every change of activity or parent.
bool WalkedActive(const GameObject* go) {
    // Starts at the object's own transform, so its own flag counts as well as those of its
    // ancestors.
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

TEST_F(SceneRulesTest, ActiveInHierarchyFollowsEveryActivityAndParentChange) {
    std::vector<GameObject*> gos;
    for (int i = 0; i < 12; ++i) gos.push_back(GameObject::Create("go" + std::to_string(i)));
    // A fixed seed makes a failure repeat in the same round on the next run.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // Unsigned arithmetic wraps by definition, so overflow is fine here. The low 8 bits are
        // dropped because they repeat after short cycles in a generator of this kind.
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 2000; ++round) {
        GameObject* go = gos[next(12)];
        switch (next(3)) {
            case 0: go->SetActive(!go->activeSelf()); break;
            // The pick may be the object itself or one of its descendants. Such a request has to
            // leave the tree unchanged, or the walk up the parents would never end.
            case 1: go->transform()->SetParent(gos[next(12)]->transform()); break;  // cycles are refused
            default: go->transform()->SetParent(nullptr); break;
        }
        // Checks all twelve objects, not just the changed one, because one change can alter a
        // whole subtree.
        for (GameObject* g : gos) ASSERT_EQ(g->activeInHierarchy(), WalkedActive(g)) << "round " << round << ", " << g->name;
    }
}

// While a subtree wakes, every object in it already reads as active.
class ActivityReader : public Behaviour {
public:
    // Read without a null check, so it must be set before the first callback. The test below
    // arranges that by adding the readers while the tree is inactive.
    GameObject* watched = nullptr;
    void OnEnable() override { calls.push_back(std::string("sees ") + (watched->activeInHierarchy() ? "active" : "inactive")); }
    void OnDisable() override { calls.push_back(std::string("sees ") + (watched->activeInHierarchy() ? "active" : "inactive")); }
};

TEST_F(SceneRulesTest, ActivityIsSettledForTheWholeSubtreeBeforeItsCallbacks) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    root->SetActive(false);
    // The root watches downwards to the leaf, and the leaf watches upwards to mid. A flag updated
    // one object at a time would be caught as stale by one of them.
    root->AddComponent<ActivityReader>()->watched = leaf;
    leaf->AddComponent<ActivityReader>()->watched = mid;
    calls.clear();
    root->SetActive(true);
    auto* other = GameObject::Create("other");
    mid->transform()->SetParent(other->transform());  // leaves root: still active
    other->SetActive(false);
    // Activating root gives the first two entries. Moving mid between active parents gives none,
    // and deactivating other gives the last, from the leaf, which already sees mid as inactive.
    EXPECT_EQ(calls, (std::vector<std::string>{"sees active", "sees active", "sees inactive"})) << ::testing::PrintToString(calls);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(root->activeInHierarchy());
}

}  // namespace
