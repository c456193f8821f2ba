#pragma once
// The event-based audio engine. Sounds are events named by path
// ("event:/SFX/Explosion"); they play as fire-and-forget one-shots or as
// instances that are created, started, given parameters, stopped and
// released. Events mix through buses by path ("bus:/", "bus:/SFX/Active"):
// an event plays on the deepest existing bus whose path matches its folder
// ("event:/SFX/Active/Hit" -> "bus:/SFX/Active", else "bus:/SFX", else
// "bus:/"). Global parameters are named values every event can read.
//
// Handles are values: an instance that was released, or never valid, turns
// every operation into a no-op. A missing or empty event gives an invalid
// instance and one warning (once per path).
//
// Backends: the recorder (always present, records every call; tests read it)
// and the SDL2 mixer (AudioEngine::UseSdlDevice), which synthesises every
// event from its name. Without an audio device the engine keeps recording.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Vector.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

// An event's identity in the audio project: its path. Empty: no event.
struct EventReference {
    std::string path;
    EventReference() = default;
    EventReference(std::string p) : path(std::move(p)) {}
    EventReference(const char* p) : path(p ? p : "") {}
    bool IsNull() const { return path.empty(); }
    bool operator==(const EventReference&) const = default;
};

template <>
struct FieldTraits<EventReference> {
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, EventReference& out) {
        if (j.IsNull()) {
            out = {};
            return;
        }
        if (!j.IsString()) return v.Error(f, "expected an event path like \"event:/SFX/Pop\"");
        auto s = j.String();
        if (!s.empty() && s.rfind("event:/", 0) != 0) return v.Error(f, "event paths start with \"event:/\"");
        out.path = s;
    }
    static void Write(const EventReference& r, JsonSlot out) { out.SetString(r.path); }
};

enum class StopMode { AllowFadeout, Immediate };
enum class PlaybackState { Playing, Sustaining, Stopped, Starting, Stopping };

// How an event sounds and behaves; derived from its name (AudioSynth.h).
struct EventDescription {
    std::string path;
    bool loop = false;
    float length = 0.3f;  // seconds, one-shots only
    bool is3D = true;
    float minDistance = 1.0f;
    float maxDistance = 20.0f;
};

class EventInstance {
public:
    EventInstance() = default;
    explicit EventInstance(uint32_t handleId) : id(handleId) {}

    bool isValid() const;
    void start();
    void stop(StopMode mode);
    void release();
    void setParameterByName(const std::string& name, float value);
    float getParameterByName(const std::string& name) const;
    void setTimelinePosition(int milliseconds);
    int getTimelinePosition() const;
    PlaybackState getPlaybackState() const;
    void setPaused(bool paused);
    bool getPaused() const;
    void setVolume(float volume);
    float getVolume() const;
    void set3DAttributes(Vector3 position);
    Vector3 get3DPosition() const;
    // Attenuation override (emitters): full volume within min, silent beyond max.
    void setMinMaxDistance(float minDistance, float maxDistance);
    std::string path() const;

    uint32_t handle() const { return id; }
    bool operator==(const EventInstance&) const = default;

private:
    uint32_t id = 0;
};

class Bus {
public:
    Bus() = default;
    explicit Bus(std::string busPath) : path(std::move(busPath)) {}
    bool isValid() const;
    void setVolume(float volume);
    float getVolume() const;
    void setPaused(bool paused);
    bool getPaused() const;
    void stopAllEvents(StopMode mode);
    const std::string& getPath() const { return path; }

private:
    std::string path;
};

// One recorded call. `op` names the call; `target` is the event, bus or
// parameter it addressed.
struct AudioCall {
    AudioCall() = default;
    AudioCall(std::string callOp, std::string callTarget, uint32_t callInstance = 0, float callValue = 0, std::string callText = {})
        : op(std::move(callOp)), target(std::move(callTarget)), instance(callInstance), value(callValue), text(std::move(callText)) {}
    std::string op;       // "create", "start", "stop", "release", "parameter", "timeline", "position",
                          // "paused", "volume", "oneShot", "busVolume", "busPaused", "busStopAll",
                          // "globalParameter", "attach", "minMaxDistance"
    std::string target;   // event path, bus path or parameter name
    uint32_t instance = 0;
    float value = 0;
    std::string text;     // parameter name, stop mode ("fadeout"/"immediate")
    Vector3 position;
};

class AudioRecorder {
public:
    const std::vector<AudioCall>& Calls() const { return calls; }
    size_t Count(const std::string& op) const;
    size_t Count(const std::string& op, const std::string& target) const;
    // The last call of `op` (to `target` when given), or nullptr.
    const AudioCall* Last(const std::string& op, const std::string& target = {}) const;
    void Clear() { calls.clear(); }
    void Record(AudioCall call);
    bool enabled = true;
    // Oldest calls are dropped past this many (a long headless session).
    size_t capacity = 200000;

private:
    std::vector<AudioCall> calls;
};

// What one voice should sound like now; the mixer's view of an instance.
struct VoiceState {
    uint32_t id;
    EventDescription description;
    float gain;        // bus chain x instance volume x fade x distance
    bool paused;
    float timeSeconds; // timeline position
    uint32_t starts;   // changes on every (re)start
    float pitch;       // from "pitch" parameters, 1 by default
};

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual void Mix(const std::vector<VoiceState>& voices) = 0;
};

class AudioEngine {
public:
    // Events exist once registered (the sound assets register their paths).
    static void RegisterEvent(const std::string& path);
    static bool HasEvent(const std::string& path);
    static const EventDescription* GetEventDescription(const std::string& path);
    // By name: the last path segment ("Explosion"); empty when none.
    static std::string FindEventPathByName(const std::string& name);

    static EventInstance CreateInstance(const EventReference& event);
    static void PlayOneShot(const EventReference& event, Vector3 position = {});
    // The instance's 3D position follows the object until it is destroyed.
    static void AttachInstanceToGameObject(EventInstance instance, GameObject* object);

    // A well-formed path ("bus:/..."), created on first use; else invalid.
    static Bus GetBus(const std::string& path);
    // The bus an event plays on.
    static std::string BusPathOfEvent(const std::string& eventPath);

    static void SetGlobalParameter(const std::string& name, float value);
    static float GetGlobalParameter(const std::string& name);

    // No listener: no distance attenuation.
    static void SetListenerPosition(Vector3 position);
    static void ClearListener();

    // Advances fades and timelines by real seconds, follows attached
    // objects, frees finished released instances and feeds the mixer.
    // A world system calls it late in every frame.
    static void Update(float realDelta);

    static AudioRecorder& Recorder();
    // Opens the SDL2 audio device and plays through the mixer. Without a
    // device it logs why and keeps the recorder; returns false then.
    static bool UseSdlDevice();
    // Closes the device (call before SDL_Quit); the recorder carries on.
    static void CloseDevice();
    static void SetMixer(std::unique_ptr<AudioMixer> mixer);
    static bool HasMixer();

    // Diagnostics and tests.
    static size_t LiveInstanceCount();
    // The gain a playing instance gets now (0 when invalid or stopped).
    static float EffectiveGain(EventInstance instance);
    static bool EffectivelyPaused(EventInstance instance);
    static std::vector<VoiceState> Voices();

    static void Reset();
    // Fade-out length of StopMode::AllowFadeout.
    static constexpr float kFadeOutSeconds = 0.25f;
};

}  // namespace engine
