/*
 * Turns an event path into a sound without any recorded data. PatchForEvent() maps words in the
 * path to a kind and a hash of it to pitch and length, DescribeEvent() derives the engine's view
 * from the same patch, and SynthVoice renders it sample by sample. A voice holds all its running
 * state, so two voices with the same patch, rate and pitch input give identical output. Next()
 * advances that state, and Restart() returns it to the beginning.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

// FNV-1a over the bytes. A zero result becomes 1 because the value seeds the xorshift noise, which
// would stay at zero forever.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h ? h : 1;
}

bool Has(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }

constexpr double kTau = 6.283185307179586;

}  // namespace

// The first matching group wins, so the order of the tests matters: "ui/pickup" is a Chirp, not a
// Click. Words match anywhere in the path, even inside a longer word, so "build" matches "ui". The
// seed comes from the path before lowercasing, so a change of case can alter pitch and length but
// not the kind.
SynthPatch PatchForEvent(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    SynthPatch p;
    p.seed = Hash(path);
    float spread = static_cast<float>(p.seed % 1000) / 1000.0f;  // 0..1, the event's own colour
    if (Has(lower, "status") || Has(lower, "snapshot")) {
        p.kind = SynthKind::Silent;
    } else if (Has(lower, "music") || Has(lower, "theme") || Has(lower, "ending")) {
        p.kind = SynthKind::Music;
        // Whole semitones, 0 to 6 above 196 Hz: a spread of 0.5 floors 3.5 to 3 and gives about
        // 233 Hz.
        p.frequency = 196.0f * std::pow(2.0f, std::floor(spread * 7.0f) / 12.0f);
        p.loudness = 0.12f;
    } else if (Has(lower, "ambience") || Has(lower, "ambient") || Has(lower, "wind") || Has(lower, "void")) {
        p.kind = SynthKind::Ambience;
        p.loudness = 0.08f;
    } else if (Has(lower, "tick") || Has(lower, "heartbeat") || Has(lower, "hum") || Has(lower, "loop") ||
               Has(lower, "footstep") || Has(lower, "movement")) {
        p.kind = SynthKind::Pulse;
        p.frequency = 110.0f + spread * 220.0f;
        p.length = 0.5f + spread * 0.5f;  // the pulse period
        p.loudness = 0.15f;
    } else if (Has(lower, "explosion") || Has(lower, "bomb") || Has(lower, "break") || Has(lower, "rock") ||
               Has(lower, "hit") || Has(lower, "mine") || Has(lower, "slide") || Has(lower, "crash") ||
               Has(lower, "dash") || Has(lower, "blast")) {
        p.kind = SynthKind::Noise;
        p.length = (Has(lower, "big") || Has(lower, "explosion") || Has(lower, "slide")) ? 0.6f + spread * 0.4f
                                                                                          : 0.12f + spread * 0.15f;
        p.loudness = 0.35f;
    } else if (Has(lower, "coin") || Has(lower, "pop") || Has(lower, "collect") || Has(lower, "pickup") ||
               Has(lower, "item") || Has(lower, "unlock") || Has(lower, "success")) {
        p.kind = SynthKind::Chirp;
        p.frequency = 660.0f + spread * 440.0f;
        p.length = 0.12f;
        p.loudness = 0.25f;
    } else if (Has(lower, "button") || Has(lower, "click") || Has(lower, "ui") || Has(lower, "wood") ||
               Has(lower, "select") || Has(lower, "hover")) {
        p.kind = SynthKind::Click;
        p.frequency = 900.0f + spread * 600.0f;
        p.length = 0.05f;
        p.loudness = 0.2f;
    } else {
        p.kind = SynthKind::Tone;
        p.frequency = 220.0f * std::pow(2.0f, std::floor(spread * 24.0f) / 12.0f);
        p.length = 0.15f + spread * 0.2f;
        p.loudness = 0.2f;
    }
    return p;
}

EventDescription DescribeEvent(const std::string& path) {
    SynthPatch p = PatchForEvent(path);
    EventDescription d;
    d.path = path;
    // These are the kinds that SynthVoice::Finished() never ends; the two lists must agree, or the
    // reported length would not fit what the voice plays.
    d.loop = p.kind == SynthKind::Silent || p.kind == SynthKind::Music || p.kind == SynthKind::Ambience ||
             p.kind == SynthKind::Pulse;
    d.length = d.loop ? 0.0f : p.length;
    // Music, ambience and interface sounds are heard wherever the listener is.
    d.is3D = !(d.loop && p.kind != SynthKind::Pulse) && p.kind != SynthKind::Click;
    return d;
}

SynthVoice::SynthVoice(const SynthPatch& p, int sampleRate) : patch(p), rate(sampleRate > 0 ? sampleRate : 48000), noise(p.seed) {}

void SynthVoice::Restart() {
    n = 0;
    phase = 0;
    noise = patch.seed;
    lowpass = 0;
}

bool SynthVoice::Finished() const {
    bool loop = patch.kind == SynthKind::Silent || patch.kind == SynthKind::Music || patch.kind == SynthKind::Ambience ||
                patch.kind == SynthKind::Pulse;
    // Time is counted in rendered samples, so pitch does not shorten a one-shot: 0.12 s at 48000
    // Hz is 5760 samples.
    return !loop && static_cast<double>(n) / rate >= patch.length;
}

float SynthVoice::Next(float pitch) {
    if (Finished()) return 0;
    double t = static_cast<double>(n) / rate;
    ++n;
    auto white = [&] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise & 0xffff) / 32768.0f - 1.0f;
    };
    float f = patch.frequency * (pitch > 0 ? pitch : 1.0f);
    float out = 0;
    switch (patch.kind) {
        case SynthKind::Silent:
            return 0;
        case SynthKind::Music: {
            // A slow four-note arpeggio, each note with a soft attack and decay.
            static const float steps[4] = {1.0f, 1.25f, 1.5f, 1.3348f};
            double beat = 0.5;
            int note = static_cast<int>(t / beat) % 4;
            double local = std::fmod(t, beat);
            float env = static_cast<float>(std::min(1.0, local / 0.03) * std::exp(-local * 3.0));
            // The phase runs on across note changes; computing it from t instead would make the
            // waveform jump when the frequency changes.
            phase += kTau * f * steps[note] / rate;
            out = env * static_cast<float>(std::sin(phase) + 0.3 * std::sin(phase * 2));
            break;
        }
        case SynthKind::Ambience: {
            // Moves 2 % of the way toward each noise sample, which keeps mostly the low rumble;
            // the level lost this way is why the output is multiplied by 4.
            lowpass += 0.02f * (white() - lowpass);
            float swell = 0.6f + 0.4f * static_cast<float>(std::sin(kTau * 0.1 * t));
            out = lowpass * 4.0f * swell;
            break;
        }
        case SynthKind::Pulse: {
            // Length is the period here, so it must not be zero; PatchForEvent() gives at least
            // 0.5 s.
            double local = std::fmod(t, static_cast<double>(patch.length));
            float env = static_cast<float>(std::exp(-local * 30.0));
            phase += kTau * f / rate;
            out = env * static_cast<float>(std::sin(phase));
            break;
        }
        case SynthKind::Noise: {
            // The decay is scaled by length, so the level is down to about 0.25 % when Finished()
            // cuts the voice off.
            float env = static_cast<float>(std::min(1.0, t / 0.003) * std::exp(-t * 6.0 / patch.length));
            lowpass += 0.3f * (white() - lowpass);
            out = env * lowpass;
            break;
        }
        case SynthKind::Chirp: {
            float env = static_cast<float>(std::min(1.0, t / 0.005) * std::exp(-t * 5.0 / patch.length));
            // The frequency climbs from f to 2f over the length: halfway through, a 660 Hz patch
            // at pitch 1 sounds at 990 Hz.
            phase += kTau * f * (1.0 + t / patch.length) / rate;
            out = env * static_cast<float>(std::sin(phase));
            break;
        }
        case SynthKind::Click: {
            float env = static_cast<float>(std::exp(-t * 8.0 / patch.length));
            phase += kTau * f / rate;
            out = env * (std::sin(phase) > 0 ? 1.0f : -1.0f) * 0.5f;
            break;
        }
        case SynthKind::Tone: {
            float env = static_cast<float>(std::min(1.0, t / 0.01) * std::exp(-t * 4.0 / patch.length));
            phase += kTau * f / rate;
            out = env * static_cast<float>(std::sin(phase));
            break;
        }
    }
    return out * patch.loudness;
}

}  // namespace engine
