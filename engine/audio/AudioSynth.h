#pragma once
// Sounds made from event names, so the game is audible with no sound files.
// The name picks a kind (music and ambience loops, noise bursts for impacts,
// chirps for pickups, clicks for buttons, tones otherwise); a hash of the
// path picks pitch and length, so every event keeps its own voice.
#include <cstdint>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

enum class SynthKind { Silent, Music, Ambience, Pulse, Noise, Chirp, Click, Tone };

struct SynthPatch {
    SynthKind kind = SynthKind::Tone;
    float frequency = 440.0f;
    float length = 0.3f;   // one-shots; loops repeat their pattern
    float loudness = 0.3f;
    uint32_t seed = 1;
};

SynthPatch PatchForEvent(const std::string& path);
// Loop flag and length for the engine's bookkeeping.
EventDescription DescribeEvent(const std::string& path);

// One playing voice. Next() gives the next mono sample in -1..1.
class SynthVoice {
public:
    explicit SynthVoice(const SynthPatch& patch, int sampleRate);
    float Next(float pitch);
    void Restart();
    bool Finished() const;

private:
    SynthPatch patch;
    int rate;
    uint64_t n = 0;
    double phase = 0;
    uint32_t noise;
    float lowpass = 0;
};

}  // namespace engine
