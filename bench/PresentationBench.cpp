/*
 * Times two per-frame jobs of the presentation layer: advancing many running tweens, and laying
 * out a HUD and building its draw list. Each benchmark resets the world, creates its objects,
 * repeats one frame's work in the timed loop and resets the world again. The two share no objects,
 * so they can run in any order.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

// 400 running tweens (the coin flights' capacity) advanced for one frame.
static void BM_TweenFrame(benchmark::State& state) {
    engine::World::Reset();
    // The callbacks keep a reference to this vector and write by index, so it must keep its size
    // and outlive the tweens.
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < values.size(); ++i)
        engine::Tweens::Float(0, 1, 1e6f, [&values, i](float v) { values[i] = v; }).SetLoops(-1);
    // The first step after creating the tweens is left out of the timing.
    engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) {
        engine::World::Get().Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    // Drops the tweens before values goes out of scope.
    engine::World::Reset();
}
BENCHMARK(BM_TweenFrame)->Arg(400);

// A HUD of 50 widgets (a grid of icons and a list of labels): layout passes
// and the draw list of one frame.
static void BM_HudLayoutAndDrawList(benchmark::State& state) {
    engine::World::Reset();
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* grid = engine::GameObject::Create("Grid", canvas->transform());
    engine::RectTransform::Ensure(grid)->sizeDelta = {600, 400};
    grid->AddComponent<engine::GridLayoutGroup>()->cellSize = {64, 64};
    auto* list = engine::GameObject::Create("List", canvas->transform());
    engine::RectTransform::Ensure(list)->sizeDelta = {300, 800};
    list->AddComponent<engine::VerticalLayoutGroup>();
    // Each pass adds one icon to the grid and one label to the list, which makes the 50 widgets.
    for (int i = 0; i < 25; ++i) {
        auto* icon = engine::GameObject::Create("Icon", grid->transform());
        engine::RectTransform::Ensure(icon);
        icon->AddComponent<engine::Image>()->sprite = "coin";
        auto* label = engine::GameObject::Create("Label", list->transform());
        engine::RectTransform::Ensure(label);
        // The bold tags give the text markup to handle as well as plain characters.
        label->AddComponent<engine::Text>()->text = "<b>Ore</b> x" + std::to_string(i);
    }
    auto* root = canvas->GetComponent<engine::RectTransform>();
    for (auto _ : state) {
        // Nothing in the HUD changes between passes, so the layout is forced to make each one do
        // the full work.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        auto items = engine::BuildUIDrawList();
        benchmark::DoNotOptimize(items.data());
    }
    engine::World::Reset();
}
BENCHMARK(BM_HudLayoutAndDrawList);
