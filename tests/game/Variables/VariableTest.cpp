/*
 * Checks the shared variable assets: how setting and adding change the value, when listeners hear
 * of it, and how values pass through saves and content. The fixture puts one listener on a single
 * event channel, and Make wires each variable to that channel, so the raise count covers all of
 * them together. Save tests compare variables by their JSON form, which works for every type
 * without knowing its value. Error tests check that a refused value leaves the old one in place.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Json.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/EquippedVariable.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/ItemVariable.h"
#include "game/Variables/StringVariable.h"
#include "game/Variables/TimeVariable.h"
#include "game/Variables/Vector3Variable.h"
#include "support/TestWorld.h"

namespace {

using namespace game;

// Gives a variable's saved form as JSON, used both for exact text and to compare state before and
// after a load.
engine::Json Saved(VariableBase& var) {
    engine::Json j;
    var.SaveObject(engine::Slot(j));
    return j;
}

class VariableTest : public testing_support::TestWorld {
protected:
    // Initialised after the TestWorld constructor has reset the registry, so the event lands in
    // the clean one and content can refer to it as "Changed".
    GameEvent* changed = engine::AssetRegistry::Get().Create<GameEvent>("Changed");
    int raises = 0;
    std::vector<std::string> order;
    // Optional hook that runs inside the raise, while SetValue is still on the stack. It lets a
    // test see what a listener would see at that moment.
    std::function<void()> onRaise;

    // The order list records "channel" for each raise, so tests can compare it with handlers that
    // add their own entries.
    void SetUp() override {
        world().Instantiate(engine::Template{"Listener", [&](engine::GameObject& go) {
            auto* l = go.AddComponent<GameEventListener>();
            l->Event = changed;
            l->Response = [this] {
                ++raises;
                order.push_back("channel");
                if (onRaise) onRaise();
            };
        }});
    }

    // Registers the variable and wires it to the counted channel. Tests that need a silent or
    // unwired one create it through the registry directly.
    template <class V>
    V* Make(const std::string& name) {
        auto* v = engine::AssetRegistry::Get().Create<V>(name);
        v->OnValueChanged = changed;
        return v;
    }
};

TEST_F(VariableTest, EverySetRaisesEvenWithTheSameValue) {
    Make<BoolVariable>("B")->SetValue(false);
    Make<IntVariable>("I")->SetValue(0);
    Make<FloatVariable>("F")->SetValue(0);
    Make<StringVariable>("S")->SetValue(std::nullopt);
    Make<TimeVariable>("T")->SetValue(engine::DateTime::MinValue());
    Make<Vector3Variable>("V")->SetValue({});
    Make<ItemVariable>("It")->SetValue(nullptr);
    Make<EquippedVariable>("E")->SetValue(Equipped::Pickaxe);
    // Eight variables share one channel, so a type that skipped an unchanged value would leave the
    // count short.
    EXPECT_EQ(raises, 8);
}

TEST_F(VariableTest, ListenersSeeTheNewValue) {
    auto* v = Make<IntVariable>("Health");
    // -1 is neither the default 0 nor the new 3, so it shows whether the hook ran at all. Seeing 3
    // means the value is stored before the channel is raised.
    int seen = -1;
    onRaise = [&] { seen = v->Value(); };
    v->SetValue(3);
    EXPECT_EQ(seen, 3);
}

TEST_F(VariableTest, UnsetChannelIsSkippedSilently) {
    auto* v = engine::AssetRegistry::Get().Create<FloatVariable>("Quiet");
    // Both ways of changing the value meet the empty channel, and the log must stay free of
    // entries of any level, not just errors.
    v->SetValue(2);
    v->ApplyChange(0.5f);
    EXPECT_FLOAT_EQ(v->Value(), 2.5f);
    EXPECT_EQ(log().Entries().size(), 0u);
}

TEST_F(VariableTest, IntSetRunsChannelBeforeActionHandlers) {
    auto* v = Make<IntVariable>("Coins");
    int seen = 0;
    // The subscription lasts as long as sub holds it; dropping the returned object would end it
    // before the first set.
    auto sub = v->OnValueChangedAction.Subscribe([&] {
        order.push_back("action");
        seen = v->Value();
    });
    v->SetValue(12);
    EXPECT_EQ(order, (std::vector<std::string>{"channel", "action"}));
    EXPECT_EQ(seen, 12);
    sub.Reset();
    v->SetValue(13);
    // Two entries from the first set plus "channel" from the second: after Reset the action
    // handler adds nothing.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(VariableTest, IntApplyChangeAddsAndRaisesNothing) {
    auto* v = Make<IntVariable>("Counter");
    auto* other = engine::AssetRegistry::Get().Create<IntVariable>("Other");
    other->value = 7;
    int actions = 0;
    auto sub = v->OnValueChangedAction.Subscribe([&] { ++actions; });
    // Both overloads are covered, the plain amount and the other variable: 0 + 5 + 7 gives 12.
    // Unlike SetValue, neither informs the channel or the action, so code that relies on listeners
    // must not switch to this call.
    v->ApplyChange(5);
    v->ApplyChange(other);
    EXPECT_EQ(v->Value(), 12);
    EXPECT_EQ(raises, 0);
    EXPECT_EQ(actions, 0);
    // No clamping; wraps like 32-bit arithmetic rather than overflowing.
    v->value = std::numeric_limits<int32_t>::max();
    v->ApplyChange(1);
    EXPECT_EQ(v->Value(), std::numeric_limits<int32_t>::min());
}

TEST_F(VariableTest, OtherApplyChangesAddThenRaise) {
    auto* f = Make<FloatVariable>("F");
    // Written to the field directly, which raises nothing, so the count below comes from
    // ApplyChange alone.
    f->value = 1;
    f->ApplyChange(0.5f);
    EXPECT_FLOAT_EQ(f->Value(), 1.5f);
    EXPECT_EQ(raises, 1);

    auto* v = Make<Vector3Variable>("V");
    v->value = {1, 2, 3};
    auto* dv = engine::AssetRegistry::Get().Create<Vector3Variable>("dV");
    // Vectors add component by component: 1 + 0.5, 2 - 2 and 3 + 10.
    dv->value = {0.5f, -2, 10};
    v->ApplyChange(dv);
    EXPECT_EQ(v->Value(), engine::Vector3(1.5f, 0, 13));
    EXPECT_EQ(raises, 2);

    auto* s = Make<StringVariable>("S");
    // A fresh string variable holds no value, and appending to it gives just the added text.
    s->ApplyChange("abc");
    EXPECT_EQ(s->Value(), std::optional<std::string>("abc"));
    auto* tail = engine::AssetRegistry::Get().Create<StringVariable>("Tail");
    s->ApplyChange(tail);  // holds none: appends nothing, still a set
    EXPECT_EQ(s->Value(), std::optional<std::string>("abc"));
    EXPECT_EQ(raises, 4);
}

TEST_F(VariableTest, ApplyChangeWithoutOtherVariableReportsAndKeepsValue) {
    auto* i = Make<IntVariable>("I");
    auto* f = Make<FloatVariable>("F");
    auto* s = Make<StringVariable>("S");
    auto* v = Make<Vector3Variable>("V");
    i->value = 4;
    f->value = 4;
    s->value = "x";
    v->value = {4, 4, 4};
    // The casts make it plain that the overload taking another variable is meant, not the one
    // taking an amount.
    i->ApplyChange(static_cast<const IntVariable*>(nullptr));
    f->ApplyChange(static_cast<const FloatVariable*>(nullptr));
    s->ApplyChange(static_cast<const StringVariable*>(nullptr));
    v->ApplyChange(static_cast<const Vector3Variable*>(nullptr));
    EXPECT_EQ(i->value, 4);
    EXPECT_EQ(f->value, 4);
    EXPECT_EQ(s->value, "x");
    EXPECT_EQ(v->value, engine::Vector3(4, 4, 4));
    // Float, string and vector raise on a successful change, so a count of 0 shows that they
    // return before the set. Each of the four calls logs one error.
    EXPECT_EQ(raises, 0);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 4u) << log().Dump();
}

TEST_F(VariableTest, SavedFormIsAnObjectWithOnlyValue) {
    auto* b = Make<BoolVariable>("B");
    b->value = true;
    auto* i = Make<IntVariable>("I");
    i->value = -42;
    auto* s = Make<StringVariable>("S");
    auto* s2 = Make<StringVariable>("S2");
    s2->value = "1.2.0";
    auto* t = Make<TimeVariable>("T");
    auto* t2 = Make<TimeVariable>("T2");
    // The last part counts units of 100 ns, so 5,000,000 is half a second and prints as .5 without
    // trailing zeros. The offset is in minutes: 60 becomes +01:00.
    t2->value = engine::DateTime::FromParts(2026, 12, 27, 15, 49, 29, 5'000'000)->WithOffset(60);

    EXPECT_EQ(Saved(*b).dump(), R"({"value":true})");
    EXPECT_EQ(Saved(*i).dump(), R"({"value":-42})");
    // An unset string is saved as null, which keeps it apart from an empty one.
    EXPECT_EQ(Saved(*s).dump(), R"({"value":null})");
    EXPECT_EQ(Saved(*s2).dump(), R"({"value":"1.2.0"})");
    // A fresh time is the minimum date, and it has no offset to print.
    EXPECT_EQ(Saved(*t).dump(), R"({"value":"0001-01-01T00:00:00"})");
    EXPECT_EQ(Saved(*t2).dump(), R"({"value":"2026-12-27T15:49:29.5+01:00"})");
}

TEST_F(VariableTest, SavedFormReadsBackIntoFreshCopiesWithoutRaising) {
    auto check = [&](engine::DataAsset& live, const std::string& type) {
        SCOPED_TRACE(type);
        auto& var = dynamic_cast<VariableBase&>(live);
        auto fresh = engine::AssetRegistry::CreateFresh(type);
        // The copy is a reference into fresh, which has to stay alive until the last comparison. A
        // cast to the wrong type throws and fails the test.
        auto& copy = dynamic_cast<VariableBase&>(*fresh);
        // Wired before the load, so that a load that raised would show in the count at the end.
        copy.OnValueChanged = changed;
        engine::ContentErrors errors;
        EXPECT_TRUE(copy.LoadSaveObject(engine::View(Saved(var)), errors)) << errors.ToString();
        EXPECT_EQ(Saved(copy), Saved(var));
    };
    auto* b = Make<BoolVariable>("B");
    b->value = true;
    auto* i = Make<IntVariable>("I");
    i->value = 99;
    auto* s = Make<StringVariable>("S");
    s->value = "hello";
    auto* t = Make<TimeVariable>("T");
    // All seven fraction digits and a negative offset that is not a whole hour, -05:30, have to
    // survive the round trip.
    t->value = engine::DateTime::FromParts(2025, 2, 28, 23, 59, 59, 1234567)->WithOffset(-330);
    check(*b, "BoolVariable");
    check(*i, "IntVariable");
    check(*s, "StringVariable");
    check(*t, "TimeVariable");
    EXPECT_EQ(raises, 0);
}

TEST_F(VariableTest, DamagedSavedValueIsReportedAndLeavesTheValue) {
    struct Case {
        const char* type;
        const char* json;
    };
    // 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits instead of refused.
    // February 30 is well formed but no real day, and the last case is not an object at all.
    const Case cases[] = {
        {"BoolVariable", R"({"value": 1})"},
        {"IntVariable", R"({"value": "three"})"},
        {"IntVariable", R"({"value": 4294967296})"},
        {"StringVariable", R"({"value": 5})"},
        {"TimeVariable", R"({"value": "yesterday"})"},
        {"TimeVariable", R"({"value": "2026-02-30T00:00:00"})"},
        {"IntVariable", R"([1])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.json);
        auto fresh = engine::AssetRegistry::CreateFresh(c.type);
        auto& var = dynamic_cast<VariableBase&>(*fresh);
        // Taken before the load, so the comparison holds whatever default the type starts with.
        engine::Json before = Saved(var);
        engine::ContentErrors errors;
        EXPECT_FALSE(var.LoadSaveObject(engine::View(engine::Json::parse(c.json)), errors, "save.json"));
        EXPECT_TRUE(errors.Contains("save.json")) << errors.ToString();
        EXPECT_EQ(Saved(var), before);
    }
    // A missing member keeps the fresh default; unknown members are ignored.
    IntVariable fresh;
    engine::ContentErrors errors;
    EXPECT_TRUE(fresh.LoadSaveObject(engine::View(engine::Json::parse(R"({"extra": 1})")), errors));
    EXPECT_EQ(fresh.value, 0);
}

TEST_F(VariableTest, VariablesLoadFromContentWithTheirChannel) {
    engine::ContentErrors errors;
    // The event and the variable that refers to it arrive in the same document, and the name has
    // to resolve to that very object. Shown leaves out its value and ends up with no item.
    ASSERT_TRUE(engine::AssetRegistry::Get().LoadText(R"([
        {"type": "GameEvent", "name": "HealthChanged"},
        {"type": "IntVariable", "name": "PlayerHealth", "value": 3, "OnValueChanged": "HealthChanged"},
        {"type": "FloatVariable", "name": "Speed", "value": 1.25},
        {"type": "StringVariable", "name": "Version", "value": null},
        {"type": "TimeVariable", "name": "LastLogin", "value": "2026-01-02T03:04:05+02:00"},
        {"type": "Vector3Variable", "name": "PlayerPosition", "value": [1, 2, 3]},
        {"type": "BoolVariable", "name": "Hide", "value": true},
        {"type": "ItemVariable", "name": "Shown"},
        {"type": "EquippedVariable", "name": "Tool", "value": "Sword"}
    ])", "vars.json", errors)) << errors.ToString();
    auto& reg = engine::AssetRegistry::Get();
    auto* health = reg.Find<IntVariable>("PlayerHealth");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->Value(), 3);
    EXPECT_EQ(health->OnValueChanged, reg.Find<GameEvent>("HealthChanged"));
    EXPECT_FLOAT_EQ(reg.Find<FloatVariable>("Speed")->Value(), 1.25f);
    EXPECT_FALSE(reg.Find<StringVariable>("Version")->Value().has_value());
    // The time keeps the offset it was written with instead of being converted to UTC.
    EXPECT_EQ(reg.Find<TimeVariable>("LastLogin")->Value().ToIso8601(), "2026-01-02T03:04:05+02:00");
    EXPECT_EQ(reg.Find<Vector3Variable>("PlayerPosition")->Value(), engine::Vector3(1, 2, 3));
    EXPECT_TRUE(reg.Find<BoolVariable>("Hide")->Value());
    EXPECT_EQ(reg.Find<ItemVariable>("Shown")->Value(), nullptr);
    EXPECT_EQ(reg.Find<EquippedVariable>("Tool")->Value(), Equipped::Sword);
}

TEST_F(VariableTest, ItemVariableNamesItsItemInContent) {
    // The item exists before the load, so content can name an asset that did not come from the
    // same text.
    auto* copper = engine::AssetRegistry::Get().Create<ItemScriptableObject>("Copper");
    engine::ContentErrors errors;
    ASSERT_TRUE(engine::AssetRegistry::Get().LoadText(R"([
        {"type": "ItemVariable", "name": "Shown", "value": "Copper", "OnValueChanged": "Changed"}
    ])", "items.json", errors)) << errors.ToString();
    auto* shown = engine::AssetRegistry::Get().Find<ItemVariable>("Shown");
    EXPECT_EQ(shown->Value(), copper);
    shown->SetValue(nullptr);
    EXPECT_EQ(raises, 1);
    // Changed does exist, but as an event, so a reference of the wrong type is refused just like a
    // missing one.
    EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(
        R"({"type": "ItemVariable", "name": "Bad", "value": "Changed"})", "items.json", errors));
    EXPECT_TRUE(errors.Contains("Bad.value")) << errors.ToString();
}

TEST_F(VariableTest, ContentErrorsNameTheField) {
    engine::ContentErrors errors;
    // The fraction in 1.5 is refused, not rounded. One load reports both the bad value and the
    // missing reference, so an early error does not hide the later one.
    EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(R"([
        {"type": "IntVariable", "name": "A", "value": 1.5},
        {"type": "BoolVariable", "name": "B", "OnValueChanged": "Nowhere"}
    ])", "vars.json", errors));
    EXPECT_TRUE(errors.Contains("vars.json: A.value")) << errors.ToString();
    EXPECT_TRUE(errors.Contains("B.OnValueChanged: missing reference 'Nowhere'")) << errors.ToString();
}

}  // namespace
