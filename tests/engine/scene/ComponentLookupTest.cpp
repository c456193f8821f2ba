#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// An interface no component derives from alone, so finding it is a cross-cast
// whose pointer differs from the component's.
class IProbe {
public:
    virtual ~IProbe() = default;
    virtual int Id() const = 0;
};
class BaseProbe : public Behaviour {};
class DerivedProbe : public BaseProbe, public IProbe {
public:
    int Id() const override { return 1; }
};
class OtherProbe : public Behaviour, public IProbe {
public:
    int Id() const override { return 2; }
};
// More types than an object remembers lookups for.
template <int N>
class Tagged : public Behaviour {};

// What GetComponent(s) must answer: a cast scan of the live components.
template <class T>
std::vector<T*> Scanned(const GameObject* go) {
    std::vector<T*> out;
    for (auto& c : go->Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
}

template <class T>
void ExpectLookupsAgree(const GameObject* go, const std::string& where) {
    std::vector<T*> want = Scanned<T>(go);
    // Twice: the second answer comes from what the first remembered.
    for (int ask = 0; ask < 2; ++ask) {
        ASSERT_EQ(go->GetComponent<T>(), want.empty() ? nullptr : want.front()) << where;
        ASSERT_EQ(go->GetComponents<T>(), want) << where;
    }
}

void ExpectAllAgree(const GameObject* go, const std::string& where) {
    ExpectLookupsAgree<Component>(go, where);
    ExpectLookupsAgree<Transform>(go, where);
    ExpectLookupsAgree<Behaviour>(go, where);
    ExpectLookupsAgree<IProbe>(go, where);
    ExpectLookupsAgree<BaseProbe>(go, where);
    ExpectLookupsAgree<DerivedProbe>(go, where);
    ExpectLookupsAgree<OtherProbe>(go, where);
    ExpectLookupsAgree<Tagged<0>>(go, where);
    ExpectLookupsAgree<Tagged<1>>(go, where);
    ExpectLookupsAgree<Tagged<2>>(go, where);
    ExpectLookupsAgree<Tagged<3>>(go, where);
    ExpectLookupsAgree<Tagged<4>>(go, where);
    ExpectLookupsAgree<Tagged<5>>(go, where);
}

class ComponentLookupTest : public testing_support::TestWorld {};

// Adding, destroying (pending and freed) and asking in any order: every
// answer is what a fresh scan would give, for interfaces and derived types.
TEST_F(ComponentLookupTest, RememberedLookupsFollowEveryComponentChange) {
    GameObject* go = GameObject::Create("probe");
    uint32_t seed = 99;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 400; ++round) {
        std::string where = "round " + std::to_string(round);
        switch (next(10)) {
            case 0: go->AddComponent<BaseProbe>(); break;
            case 1: go->AddComponent<DerivedProbe>(); break;
            case 2: go->AddComponent<OtherProbe>(); break;
            case 3: go->AddComponent<Tagged<0>>(); break;
            case 4: go->AddComponent<Tagged<3>>(); break;
            case 5: go->AddComponent<Tagged<5>>(); break;
            case 6:
            case 7: {
                auto& all = go->Components();
                if (all.size() > 1) world().Destroy(all[1 + next(static_cast<uint32_t>(all.size() - 1))].get());
                break;
            }
            case 8: Step(); break;
            default: break;  // ask again with nothing changed
        }
        ExpectAllAgree(go, where);
        if (HasFatalFailure()) return;
    }
    // A dying object answers nothing, not even its transform.
    world().Destroy(go);
    ExpectAllAgree(go, "object destroyed");
}

// A lookup made inside a component's teardown no longer finds it.
class AsksOnDestroy : public Behaviour {
public:
    bool* sawSelf = nullptr;
    void OnDestroy() override { *sawSelf = gameObject()->GetComponent<AsksOnDestroy>() == this; }
};

TEST_F(ComponentLookupTest, DestroyedComponentIsGoneForItsOwnTeardown) {
    GameObject* go = GameObject::Create("probe");
    bool sawSelf = true;
    auto* c = go->AddComponent<AsksOnDestroy>();
    c->sawSelf = &sawSelf;
    ASSERT_EQ(go->GetComponent<AsksOnDestroy>(), c);
    world().Destroy(c);
    Step();
    EXPECT_FALSE(sawSelf);
    EXPECT_EQ(go->GetComponent<AsksOnDestroy>(), nullptr);
}

}  // namespace
