/*
 * Times an audio update, a second of voice synthesis and a pass over input actions. The objects
 * under test are built before the loop, so setup stays out of the times. The audio and input
 * benchmarks work on static engine state and reset it before and after, so neither starts from the
 * other's leftovers; the synth needs nothing beyond its local voice.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/StaticReset.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputFeed.h"

// One frame of audio bookkeeping with N playing instances on nested buses.
static void BM_AudioEngineUpdate(benchmark::State& state) {
    engine::ResetAllStatics();
    for (const char* b : {"bus:/", "bus:/SFX", "bus:/SFX/Active", "bus:/Music"}) engine::AudioEngine::GetBus(b);
    engine::AudioEngine::Recorder().enabled = false;
    for (int i = 0; i < state.range(0); ++i) {
        // Instances share eight event paths: 16 instances put two on a path, 200 put 25.
        std::string path = "event:/SFX/Active/Loop" + std::to_string(i % 8);
        engine::AudioEngine::RegisterEvent(path);
        auto inst = engine::AudioEngine::CreateInstance(path);
        inst.set3DAttributes({static_cast<float>(i), 0, 0});
        inst.start();
    }
    engine::AudioEngine::SetListenerPosition({});
    for (auto _ : state) {
        engine::AudioEngine::Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(engine::AudioEngine::Voices());
    }
    engine::ResetAllStatics();
}
BENCHMARK(BM_AudioEngineUpdate)->Arg(16)->Arg(200);

// Synthesising one second of a mixed voice at 48 kHz.
static void BM_SynthVoiceSecond(benchmark::State& state) {
    engine::SynthVoice v(engine::PatchForEvent("event:/Music/Cave"), 48000);
    for (auto _ : state) {
        float sum = 0;
        // The voice lives outside the loop, so a later iteration carries on where the last one
        // stopped.
        for (int i = 0; i < 48000; ++i) sum += v.Next(1.0f);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SynthVoiceSecond);

// Reading every action of a sixteen-action asset, as the input manager does once per frame.
static void BM_ActionReads(benchmark::State& state) {
    engine::ResetAllStatics();
    engine::InputActionAsset asset;
    engine::InputActionMap map;
    map.name = "Ingame";
    for (int i = 0; i < 16; ++i) {
        engine::InputAction a;
        a.name = "A" + std::to_string(i);
        // The keys run from a to p. Index 2 gives "<Keyboard>/c", the one key held down below,
        // while all sixteen actions share the gamepad button.
        a.bindings.push_back({"", "<Keyboard>/" + std::string(1, static_cast<char>('a' + i)), "Keyboard", false, false, ""});
        a.bindings.push_back({"", "<Gamepad>/buttonSouth", "Gamepad", false, false, ""});
        map.actions.push_back(a);
    }
    asset.maps.push_back(map);
    asset.Enable();
    engine::InputFeed::KeyDown("c");
    for (auto _ : state) {
        int n = 0;
        for (auto& a : asset.maps[0].actions) n += a.IsPressed() + a.WasPressedThisFrame();
        benchmark::DoNotOptimize(n);
    }
    engine::ResetAllStatics();
}
BENCHMARK(BM_ActionReads);
