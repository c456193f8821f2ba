// The SDL2 audio device: a small mixer of synthesised voices. The engine
// hands it the voices once per frame; the device thread renders them.
#include <SDL.h>
#include <dlfcn.h>

#include <cmath>
#include <map>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kRate = 48000;

// The ALSA library writes its own lines to stderr while SDL probes for a
// device (nine of them when there is no sound card). The game says in one
// line that sound is off and why, so the library's handler is set to say
// nothing. SDL loads the same library by the same name, so this holds for it.
void QuietAlsaLine(const char*, int, const char*, int, const char*, ...) {}

void SilenceSoundLibrary() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;  // no ALSA: nothing to silence
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(lib, "snd_lib_error_set_handler"))) set(&QuietAlsaLine);
}

class SdlMixer : public AudioMixer {
public:
    explicit SdlMixer(SDL_AudioDeviceID dev) : device(dev) {}
    void SetDevice(SDL_AudioDeviceID dev) { device = dev; }
    ~SdlMixer() override {
        if (device) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Mix(const std::vector<VoiceState>& states) override {
        SDL_LockAudioDevice(device);
        for (auto& [id, v] : voices) v.alive = false;
        for (auto& s : states) {
            auto it = voices.find(s.id);
            if (it == voices.end()) it = voices.emplace(s.id, Voice(PatchForEvent(s.description.path))).first;
            Voice& v = it->second;
            if (v.starts != s.starts) {
                v.synth.Restart();
                v.starts = s.starts;
            }
            v.target = s.gain;
            v.paused = s.paused;
            v.pitch = s.pitch;
            v.alive = true;
        }
        for (auto it = voices.begin(); it != voices.end();)
            it = it->second.alive ? std::next(it) : voices.erase(it);
        SDL_UnlockAudioDevice(device);
    }

    static void Callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlMixer*>(self)->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
    }

private:
    struct Voice {
        explicit Voice(const SynthPatch& p) : synth(p, kRate) {}
        SynthVoice synth;
        float gain = 0, target = 0, pitch = 1;
        bool paused = false, alive = true;
        uint32_t starts = 0;
    };

    void Render(float* out, int frames) {
        for (int f = 0; f < frames; ++f) {
            float sum = 0;
            for (auto& [id, v] : voices) {
                if (v.paused) continue;
                v.gain += (v.target - v.gain) * 0.002f;  // no clicks on volume jumps
                sum += v.synth.Next(v.pitch) * v.gain;
            }
            float s = std::tanh(sum);
            out[2 * f] = s;
            out[2 * f + 1] = s;
        }
    }

    SDL_AudioDeviceID device;
    std::map<uint32_t, Voice> voices;
};

}  // namespace

bool AudioEngine::UseSdlDevice() {
    if (HasMixer()) return true;
    SilenceSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Sound is off: no audio device (") + SDL_GetError() + ")");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlMixer::Callback;
    auto mixer = std::make_unique<SdlMixer>(0);
    want.userdata = mixer.get();
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        Log::Warning(std::string("Sound is off: no audio device (") + SDL_GetError() + ")");
        mixer.reset();  // no device to close; leaves the audio subsystem
        return false;
    }
    mixer->SetDevice(dev);
    SDL_PauseAudioDevice(dev, 0);
    Recorder().enabled = false;
    Log::Info(std::string("Audio device opened: ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown"));
    SetMixer(std::move(mixer));
    return true;
}

void AudioEngine::CloseDevice() {
    if (HasMixer()) {
        SetMixer(nullptr);
        Recorder().enabled = true;
    }
}

}  // namespace engine
