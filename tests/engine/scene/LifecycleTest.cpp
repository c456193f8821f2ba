/*
 * Pins down the order in which the world calls behaviour callbacks while scenes load, objects are
 * switched on and off, and things are destroyed. Probes, scene-event subscriptions and a few local
 * behaviours write to one shared log. A test registers scenes, loads or steps the world, and
 * usually compares the log with an exact list, so an extra call fails it as surely as a missing
 * one. The fixture clears the log before each test, and tests clear it again once their setup has
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Kept at file level so that scene builders and event callbacks without captures can reach it. The
// order of entries is the result under test, so nothing may sort or merge them.
std::vector<std::string> calls;

class Probe : public Behaviour {
public:
    // The default shows up in the log as "?.Awake" if a callback runs before the tag has been
    // assigned.
    std::string tag = "?";
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// A singleton in the game's style: a later duplicate destroys itself in Awake.
class Single : public Behaviour {
public:
    // Static, so it outlives each test's world. SetUp resets it, or a handle from an earlier test
    // could make a first instance look like a duplicate.
    static inline Handle<Single> Instance;
    std::string tag;
    void Awake() override {
        calls.push_back(tag + ".Awake");
        // The first instance finds the handle empty and falls through to claim it. A second one
        // finds another object there and must return before the assignment below, or it would
        // replace the instance that is meant to survive.
        if (Instance && Instance.Get() != this) {
            // Destruction is deferred, so this object is still valid for the return. Its OnDisable
            // and OnDestroy follow at the end of the frame.
            World::Get().Destroy(gameObject());
            return;
        }
        Instance = this;
        World::Get().DontDestroyOnLoad(gameObject());
    }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// The tag is set after AddComponent returns, so it reaches the Awake entry when Awake is held
// back, as it is while a scene builder runs. Tests that call this outside a builder clear the log
// before comparing it.
Probe* AddProbe(const std::string& tag) {
    auto* p = GameObject::Create(tag)->AddComponent<Probe>();
    p->tag = tag;
    return p;
}

class LifecycleTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        calls.clear();
        Single::Instance.Reset();
            // The subscriptions are stored in the fixture so that they outlast SetUp and are still
            // there when a test loads its scenes.
            loadedSub = world().sceneLoaded.Subscribe([](Scene s, LoadSceneMode) { calls.push_back("sceneLoaded:" + s.name); });
        changedSub = world().activeSceneChanged.Subscribe([](Scene, Scene s) { calls.push_back("activeChanged:" + s.name); });
    }
    Subscription loadedSub, changedSub;
};

TEST_F(LifecycleTest, SceneLoadCreatesAndEnablesAllThenNotifiesThenStarts) {
    world().RegisterScene("A", [] {
        AddProbe("a");
        AddProbe("b");
    });
    world().LoadSceneNow("A");
    Step();
    // Each behaviour gets Awake and OnEnable as a pair before the next one wakes. Both scene
    // events come before any Start, and both Starts come before the first Update.
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "sceneLoaded:A",
                                         "activeChanged:A", "a.Start", "b.Start", "a.Update", "b.Update"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, ConfiguredFieldsAreSetBeforeAwake) {
    std::string seen;
    struct Reader : Behaviour {
        // Has no default, so Awake may write through it only because the builder has already
        // filled in both fields by then.
        std::string* out;
        std::string value;
        void Awake() override { *out = value; }
    };
    world().RegisterScene("A", [&] {
        auto* r = GameObject::Create("r")->AddComponent<Reader>();
        r->out = &seen;
        r->value = "configured";
    });
    world().LoadSceneNow("A");
    EXPECT_EQ(seen, "configured");
}

TEST_F(LifecycleTest, LoadsAreDeferredToEndOfFrameByNameAndIndex) {
    world().RegisterScene("A", [] { AddProbe("a"); });
    world().RegisterScene("B", [] { AddProbe("b"); });
    world().LoadSceneNow("A");
    Step();
    // Drops a's own load and first frame, so the list below begins with the frame that makes the
    // request.
    calls.clear();
    struct Loader : Behaviour {
        void Update() override {
            // Indexes count from 0 in order of registration, so 1 is B.
            World::Get().LoadScene(1);
            calls.push_back("requested");
        }
    };
    // Created after a, so its Update follows a.Update. It overrides nothing but Update, so its own
    // waking and teardown leave no trace in the log.
    GameObject::Create("loader")->AddComponent<Loader>();
    Step();
    // The request ran its frame out: a's Update came after it, the load after that.
    std::vector<std::string> expected = {"a.Update", "requested", "a.OnDisable", "a.OnDestroy",
                                         "b.Awake", "b.OnEnable", "sceneLoaded:B", "activeChanged:B"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(world().GetActiveScene().name, "B");
    EXPECT_EQ(world().GetActiveScene().buildIndex, 1);
}

TEST_F(LifecycleTest, AsyncLoadCompletesAfterConfiguredFramesAndIsPolled) {
    world().RegisterScene("A", [] {});
    world().RegisterScene("B", [] { AddProbe("b"); });
    world().LoadSceneNow("A");
    // Counted in Steps: after the first and second the load is still pending and A stays active,
    // and the third completes it.
    world().asyncLoadFrames = 3;
    auto op = world().LoadSceneAsync("B");
    ASSERT_TRUE(op);
    Step();
    EXPECT_FALSE(op->isDone);
    Step();
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world().GetActiveScene().name, "A");
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world().GetActiveScene().name, "B");
}

TEST_F(LifecycleTest, UnknownSceneIsAnErrorAndLoadsNothing) {
    world().RegisterScene("A", [] {});
    world().LoadSceneNow("A");
    // Three bad requests, one by name, one by an index past the single registered scene, and one
    // asynchronous, which returns null instead of an operation. Each should log an error, hence
    // the count of at least 3.
    world().LoadScene("Nope");
    world().LoadScene(7);
    EXPECT_EQ(world().LoadSceneAsync("Nope"), nullptr);
    Step();
    EXPECT_EQ(world().GetActiveScene().name, "A");
    EXPECT_GE(log().Count(LogLevel::Error), 3u);
}

TEST_F(LifecycleTest, PersistentObjectSurvivesAndDuplicateDiesInAwakeWithoutOtherCalls) {
    auto build = [](const std::string& tag) {
        // Captures the tag by value, because the builder runs at load time, long after the outer
        // call and its parameter are gone.
        return [tag] {
            auto* s = GameObject::Create("single")->AddComponent<Single>();
            s->tag = tag;
        };
    };
    world().RegisterScene("A", build("first"));
    world().RegisterScene("B", build("second"));
    world().LoadSceneNow("A");
    Step();
    calls.clear();
    world().LoadScene("B");
    Step();
    Step();
    // The first Step gives first.Update, then the load, in which second wakes and destroys itself,
    // and then its teardown. The second Step adds the last first.Update. OnDisable is logged for
    // second although it never got OnEnable.
    std::vector<std::string> expected = {"first.Update", "second.Awake", "sceneLoaded:B", "activeChanged:B",
                                         "second.OnDisable", "second.OnDestroy", "first.Update"};
    // The duplicate's teardown runs at the end of the load's frame.
    std::vector<std::string> got = calls;
    EXPECT_EQ(got, expected);
    ASSERT_TRUE(Single::Instance);
    EXPECT_EQ(Single::Instance->tag, "first");
}

TEST_F(LifecycleTest, DestroyIsDeferredAndDisableComesBeforeDestroy) {
    world().RegisterScene("A", [] {});
    world().LoadSceneNow("A");
    Probe* p = AddProbe("p");
    Handle<Probe> h(p);
    Step();
    calls.clear();
    world().Destroy(p->gameObject());
    EXPECT_TRUE(h);  // still there until the end of the frame
    Step();
    // There is no p.Update: once marked for destruction, the probe is left out of the frame that
    // is still to run.
    std::vector<std::string> expected = {"p.OnDisable", "p.OnDestroy"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, ChildrenAreDestroyedWithTheirParent) {
    world().RegisterScene("A", [] {});
    world().LoadSceneNow("A");
    auto* parent = AddProbe("parent");
    // Parented to the probe's object but never destroyed directly, so the handle can go empty only
    // through the parent's destruction.
    auto* child = GameObject::Create("child", parent->transform())->AddComponent<Probe>();
    child->tag = "child";
    Handle<Probe> hc(child);
    world().Destroy(parent->gameObject());
    Step();
    EXPECT_FALSE(hc);
}

TEST_F(LifecycleTest, DisableBeforeDestroyOnUnloadAndShutdown) {
    world().RegisterScene("A", [] { AddProbe("a"); });
    world().LoadSceneNow("A");
    Step();
    calls.clear();
    // Resetting tears the world down at once. No Step follows, so both callbacks must have run by
    // the time this returns.
    World::Reset();
    std::vector<std::string> expected = {"a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndNoSecondDisable) {
    world().RegisterScene("A", [] {});
    world().LoadSceneNow("A");
    auto* p = AddProbe("p");
    Step();
    p->SetEnabled(false);
    // Cleared after disabling, so whatever SetEnabled logged is left out. A second OnDisable on
    // destruction would then stand out in the final list.
    calls.clear();
    Step();
    EXPECT_TRUE(calls.empty());
    world().Destroy(p->gameObject());
    Step();
    std::vector<std::string> expected = {"p.OnDestroy"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnFirstActivation) {
    world().RegisterScene("A", [] {});
    world().LoadSceneNow("A");
    calls.clear();
    // Holds Awake back while the object is made inactive and given its tag.
    world().BeginDeferAwake();
    auto* go = GameObject::Create("late");
    go->SetActive(false);
    go->AddComponent<Probe>()->tag = "late";
    // The object is inactive when the deferral ends, so Awake is still owed and the log stays
    // empty.
    world().EndDeferAwake();
    EXPECT_TRUE(calls.empty());
    // Activation delivers the owed Awake and then OnEnable inside this call, without a Step.
    go->SetActive(true);
    std::vector<std::string> expected = {"late.Awake", "late.OnEnable"};
    EXPECT_EQ(calls, expected);
    go->SetActive(false);
    EXPECT_EQ(calls.back(), "late.OnDisable");
}

TEST_F(LifecycleTest, TemplatesAwakeAfterTheirTreeIsBuilt) {
    world().RegisterScene("A", [] {});
    world().LoadSceneNow("A");
    calls.clear();
    Template t{"thing", [](GameObject& root) {
                   root.AddComponent<Probe>()->tag = "root";
                   GameObject::Create("kid", root.transform())->AddComponent<Probe>()->tag = "kid";
               }};
    GameObject* go = world().Instantiate(t, Vector3{1, 2, 3});
    // Both tags appear in the entries, so the builder had finished before the first Awake ran.
    // Instantiate wakes the tree before it returns.
    std::vector<std::string> expected = {"root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(go->transform()->position(), (Vector3{1, 2, 3}));
    // The kid was given no offset of its own, so its world position equals the root's.
    EXPECT_EQ(go->transform()->GetChild(0)->position(), (Vector3{1, 2, 3}));
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerFirst) {
    world().RegisterScene("A", [] {});
    world().LoadSceneNow("A");
    AddProbe("late");
    // Created second, so creation order alone would put it last. The order is set after the
    // component exists and must still count for the Updates compared below.
    AddProbe("early")->executionOrder = -100;
    Step();
    calls.clear();
    Step();
    std::vector<std::string> expected = {"early.Update", "late.Update"};
    EXPECT_EQ(calls, expected);
}

}  // namespace
