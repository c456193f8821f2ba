/*
 * Keeps the state of a path-named audio engine in one process-wide struct and simulates playback
 * without needing an audio device. Instance and bus handles hold only an id or a path, so each
 * call looks its target up again and does nothing, or returns a default, when it is gone. Calls
 * change that state and log themselves to the recorder; the per-frame update then moves positions,
 * timelines and fades, frees finished instances and hands a snapshot of voices to the mixer if one
 * is set. A released instance stops answering to its handle but sounds until it ends.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// One playing or playable copy of an event. It leaves the map only when it is both released and
// stopped, whichever comes second; a stopped but unreleased one stays so it can be started again.
struct Inst {
    EventDescription desc;
    PlaybackState state = PlaybackState::Stopped;
    bool released = false;
    bool paused = false;
    float volume = 1;
    // Fade-out factor from 1 down to 0, kept apart from volume so that a restart can undo a fade
    // without losing the caller's volume.
    float fade = 1;
    double time = 0;
    std::map<std::string, float> params;
    Vector3 position;
    // Start from the event's description in CreateFrom, since they have no default here;
    // setMinMaxDistance may then override them for this instance alone.
    float minDistance, maxDistance;
    Handle<GameObject> follow;
    bool following = false;
    uint32_t starts = 0;
};

struct BusState {
    float volume = 1;
    bool paused = false;
};

struct State {
    std::map<std::string, EventDescription> events;
    std::map<uint32_t, Inst> instances;
    // Starts at 1 because 0 is the id of a default EventInstance and must not match an entry.
    uint32_t nextId = 1;
    // The master bus has to exist at all times: BusChain dereferences its lookup without a check.
    std::map<std::string, BusState> buses{{"bus:/", {}}};
    std::map<std::string, float> globals;
    std::set<std::string> warned;
    std::optional<Vector3> listener;
    AudioRecorder recorder;
    std::unique_ptr<AudioMixer> mixer;
};

State& S() {
    static State s;
    return s;
}

class AudioWorldSystem : public WorldSystem {
public:
    int Priority() const override { return 1000; }  // after cameras and listeners moved
    // Uses the unscaled frame time, so fades and timelines do not follow the game's time scale.
    void PostLateUpdate() override { AudioEngine::Update(Time::unscaledDeltaTime); }
};

void EnsureTicking() { World::Get().System<AudioWorldSystem>(); }

// Live (not released) instance, or nullptr.
Inst* Live(uint32_t id) {
    auto& m = S().instances;
    auto it = m.find(id);
    if (it == m.end() || it->second.released) return nullptr;
    return &it->second;
}
// Also finds released instances, which callers need when they act on everything still sounding,
// such as one-shots.
Inst* Any(uint32_t id) {
    auto& m = S().instances;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

void Record(AudioCall c) { S().recorder.Record(std::move(c)); }
// Calls are built only while the log keeps them (a one-shot's pieces, the desktop game).
bool Recording() { return S().recorder.enabled; }

// The existing buses an event plays through, deepest first, master last.
std::vector<const std::string*> BusChain(const std::string& eventPath) {
    // Holds pointers to the map's own keys. Inserting buses leaves them intact, but clearing the
    // map in Reset does not, so use the result at once and don't store it.
    std::vector<const std::string*> out;
    auto& buses = S().buses;
    std::string folder;
    if (eventPath.rfind("event:/", 0) == 0) {
        folder = eventPath.substr(7);
        auto slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    }
    // Strips one folder per turn. For "event:/SFX/Active/Hit" it tries "bus:/SFX/Active", then
    // "bus:/SFX", and skips those that were never created. An event directly under "event:/" goes
    // straight to the master.
    while (!folder.empty()) {
        auto it = buses.find("bus:/" + folder);
        if (it != buses.end()) out.push_back(&it->first);
        auto slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    }
    out.push_back(&buses.find("bus:/")->first);
    return out;
}

// A pause anywhere up the chain is enough. The instance's own flag is separate, so resuming a bus
// does not resume an instance that was paused by itself.
bool ChainPaused(const Inst& i) {
    if (i.paused) return true;
    for (auto* b : BusChain(i.desc.path))
        if (S().buses[*b].paused) return true;
    return false;
}

// Linear falloff between the two distances. With 1 and 20, a listener 10.5 away gives 1 - 9.5 / 19
// = 0.5.
float Attenuation(const Inst& i) {
    auto& l = S().listener;
    if (!l || !i.desc.is3D) return 1;
    float d = Vector3::Distance(*l, i.position);
    if (d <= i.minDistance) return 1;
    // The second test keeps the division below from dividing by zero when both distances are
    // equal; the sound then cuts from full to silent at that distance.
    if (d >= i.maxDistance || i.maxDistance <= i.minDistance) return 0;
    return 1 - (d - i.minDistance) / (i.maxDistance - i.minDistance);
}

// Multiplies every factor, so one zero silences the voice. Volume 0.8, fade 0.5, no attenuation,
// an SFX bus at 0.5 and the master at 1 give 0.2.
float Gain(const Inst& i) {
    if (i.state == PlaybackState::Stopped) return 0;
    float g = i.volume * i.fade * Attenuation(i);
    for (auto* b : BusChain(i.desc.path)) g *= S().buses[*b].volume;
    return g;
}

// Each parameter with "pitch" in its name scales the result by 1 + 0.5 * value: 1 gives 1.5, -1
// gives 0.5, and two such parameters multiply.
float Pitch(const Inst& i) {
    float p = 1;
    for (auto& [k, v] : i.params)
        if (k.find("pitch") != std::string::npos) p *= 1 + 0.5f * v;
    return p;
}

}  // namespace

// ---------------------------------------------------------------- recorder

size_t AudioRecorder::Count(const std::string& op) const {
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const AudioCall& c) { return c.op == op; }));
}
size_t AudioRecorder::Count(const std::string& op, const std::string& target) const {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const AudioCall& c) { return c.op == op && c.target == target; }));
}
// Searches from the newest call back. The pointer leads into the call list, so it may dangle after
// the next Record or Clear.
const AudioCall* AudioRecorder::Last(const std::string& op, const std::string& target) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->op == op && (target.empty() || it->target == target)) return &*it;
    return nullptr;
}
void AudioRecorder::Record(AudioCall call) {
    if (!enabled) return;
    // Drops the older half in one go, so the cost of shifting the list is not paid on every call.
    // At 200000 calls the first 100000 go. A capacity of 0 means no limit.
    if (capacity > 0 && calls.size() >= capacity) calls.erase(calls.begin(), calls.begin() + static_cast<long>(calls.size() / 2));
    calls.push_back(std::move(call));
}

// ---------------------------------------------------------------- instances

bool EventInstance::isValid() const { return Live(id) != nullptr; }

// Also restarts a playing or fading instance from the beginning at full fade. Pause, volume and
// parameters are kept, so a paused instance stays silent until it is resumed.
void EventInstance::start() {
    Inst* i = Live(id);
    if (!i) return;
    i->state = PlaybackState::Playing;
    i->time = 0;
    i->fade = 1;
    // Lets the mixer tell a restart from continued playback, as the id stays the same.
    ++i->starts;
    if (Recording()) Record({"start", i->desc.path, id});
}

void EventInstance::stop(StopMode mode) {
    Inst* i = Live(id);
    if (!i) return;
    // Logged before the state check, so stopping an already stopped instance still leaves a
    // record.
    Record({"stop", i->desc.path, id, 0, mode == StopMode::Immediate ? "immediate" : "fadeout"});
    if (i->state == PlaybackState::Stopped) return;
    if (mode == StopMode::Immediate) {
        i->state = PlaybackState::Stopped;
        i->fade = 0;
    } else if (i->state != PlaybackState::Stopping) {
        // Only marks the instance; Update lowers the fade and ends it. A second fading stop
        // changes nothing, while an immediate one cuts the fade short.
        i->state = PlaybackState::Stopping;
    }
}

void EventInstance::release() {
    Inst* i = Live(id);
    if (!i) return;
    if (Recording()) Record({"release", i->desc.path, id});
    i->released = true;
    // A stopped instance is freed here and `i` dangles afterwards, so the call is recorded first.
    // One still sounding is freed by Update or by an immediate bus stop.
    if (i->state == PlaybackState::Stopped) S().instances.erase(id);
}

void EventInstance::setParameterByName(const std::string& name, float value) {
    Inst* i = Live(id);
    if (!i) return;
    i->params[name] = value;
    Record({"parameter", i->desc.path, id, value, name});
}

float EventInstance::getParameterByName(const std::string& name) const {
    Inst* i = Live(id);
    if (!i) return 0;
    auto it = i->params.find(name);
    return it == i->params.end() ? 0.0f : it->second;
}

void EventInstance::setTimelinePosition(int milliseconds) {
    Inst* i = Live(id);
    if (!i) return;
    // Negative positions become 0, while the record below keeps the number the caller passed.
    i->time = std::max(0, milliseconds) / 1000.0;
    Record({"timeline", i->desc.path, id, static_cast<float>(milliseconds)});
}

int EventInstance::getTimelinePosition() const {
    Inst* i = Live(id);
    // Adding 0.5 rounds to the nearest millisecond: 1.2346 s gives 1235, not 1234.
    return i ? static_cast<int>(i->time * 1000.0 + 0.5) : 0;
}

PlaybackState EventInstance::getPlaybackState() const {
    Inst* i = Live(id);
    return i ? i->state : PlaybackState::Stopped;
}

void EventInstance::setPaused(bool paused) {
    Inst* i = Live(id);
    if (!i) return;
    i->paused = paused;
    Record({"paused", i->desc.path, id, paused ? 1.0f : 0.0f});
}

bool EventInstance::getPaused() const {
    Inst* i = Live(id);
    return i && i->paused;
}

void EventInstance::setVolume(float volume) {
    Inst* i = Live(id);
    if (!i) return;
    i->volume = std::max(0.0f, volume);
    Record({"volume", i->desc.path, id, volume});
}

float EventInstance::getVolume() const {
    Inst* i = Live(id);
    return i ? i->volume : 0.0f;
}

// Lasts only until the next Update when the instance is attached to an object, because the
// object's position then replaces it.
void EventInstance::set3DAttributes(Vector3 position) {
    Inst* i = Live(id);
    if (!i) return;
    i->position = position;
    if (!Recording()) return;
    AudioCall c{"position", i->desc.path, id};
    c.position = position;
    Record(std::move(c));
}

Vector3 EventInstance::get3DPosition() const {
    Inst* i = Live(id);
    return i ? i->position : Vector3{};
}

void EventInstance::setMinMaxDistance(float minDistance, float maxDistance) {
    Inst* i = Live(id);
    if (!i) return;
    // Keeps 0 <= min <= max, which Attenuation relies on. A call with (5, 2) stores 5 and 5, yet
    // the record holds 5 and 2 as passed.
    i->minDistance = std::max(0.0f, minDistance);
    i->maxDistance = std::max(i->minDistance, maxDistance);
    AudioCall c{"minMaxDistance", i->desc.path, id, minDistance};
    c.position = {minDistance, maxDistance, 0};
    Record(std::move(c));
}

std::string EventInstance::path() const {
    Inst* i = Live(id);
    return i ? i->desc.path : std::string();
}

// ---------------------------------------------------------------- buses

bool Bus::isValid() const { return S().buses.count(path) > 0; }

void Bus::setVolume(float volume) {
    auto it = S().buses.find(path);
    if (it == S().buses.end()) return;
    it->second.volume = std::max(0.0f, volume);
    // Records the clamped volume, unlike the instance's setVolume, which records the raw argument.
    Record({"busVolume", path, 0, it->second.volume});
}

float Bus::getVolume() const {
    auto it = S().buses.find(path);
    return it == S().buses.end() ? 0.0f : it->second.volume;
}

void Bus::setPaused(bool paused) {
    auto it = S().buses.find(path);
    if (it == S().buses.end()) return;
    it->second.paused = paused;
    Record({"busPaused", path, 0, paused ? 1.0f : 0.0f});
}

bool Bus::getPaused() const {
    auto it = S().buses.find(path);
    return it != S().buses.end() && it->second.paused;
}

void Bus::stopAllEvents(StopMode mode) {
    if (!isValid()) return;
    Record({"busStopAll", path, 0, 0, mode == StopMode::Immediate ? "immediate" : "fadeout"});
    // Ids are gathered first because the second loop may erase instances, which would break an
    // iteration over the map. The whole chain is compared, so stopping "bus:/SFX" also stops
    // events on "bus:/SFX/Active".
    std::vector<uint32_t> ids;
    for (auto& [id, i] : S().instances) {
        auto chain = BusChain(i.desc.path);
        if (std::any_of(chain.begin(), chain.end(), [&](const std::string* b) { return *b == path; })) ids.push_back(id);
    }
    for (uint32_t id : ids) {
        Inst* i = Any(id);
        if (!i || i->state == PlaybackState::Stopped) continue;
        if (mode == StopMode::Immediate) {
            i->state = PlaybackState::Stopped;
            // Nobody can restart a released instance, so it is freed now; an unreleased one stays
            // for its owner.
            if (i->released) S().instances.erase(id);
        } else {
            i->state = PlaybackState::Stopping;
        }
    }
}

// ---------------------------------------------------------------- engine

void AudioEngine::RegisterEvent(const std::string& path) {
    if (path.rfind("event:/", 0) != 0) {
        Log::Warning("Audio event path '" + path + "' does not start with event:/ and was not registered");
        return;
    }
    EnsureTicking();
    // Registering a path again keeps the first description.
    S().events.try_emplace(path, DescribeEvent(path));
}

bool AudioEngine::HasEvent(const std::string& path) { return S().events.count(path) > 0; }

const EventDescription* AudioEngine::GetEventDescription(const std::string& path) {
    auto it = S().events.find(path);
    return it == S().events.end() ? nullptr : &it->second;
}

// When several folders hold an event of the same name, the path that sorts first wins, as the map
// is ordered by path.
std::string AudioEngine::FindEventPathByName(const std::string& name) {
    if (name.empty()) return {};
    for (auto& [path, d] : S().events) {
        auto slash = path.rfind('/');
        if (path.compare(slash + 1, std::string::npos, name) == 0) return path;
    }
    return {};
}

namespace {
EventInstance CreateFrom(std::map<std::string, EventDescription>::const_iterator it) {
    auto& s = S();
    EnsureTicking();
    uint32_t id = s.nextId++;
    Inst& i = s.instances.try_emplace(id).first->second;
    i.desc = it->second;
    i.minDistance = i.desc.minDistance;
    i.maxDistance = i.desc.maxDistance;
    if (Recording()) Record({"create", it->first, id});
    return EventInstance(id);
}
}  // namespace

EventInstance AudioEngine::CreateInstance(const EventReference& event) {
    auto& s = S();
    auto it = s.events.find(event.path);
    if (it == s.events.end()) {
        // The set accepts each path once, which limits the warning to the first attempt. The empty
        // path counts as one entry too.
        if (s.warned.insert(event.path).second)
            Log::Warning(event.IsNull() ? std::string("Audio event reference is empty; nothing will play")
                                        : "Audio event " + event.path + " does not exist; nothing will play");
        return {};
    }
    return CreateFrom(it);
}

void AudioEngine::PlayOneShot(const EventReference& event, Vector3 position) {
    auto& s = S();
    auto it = s.events.find(event.path);
    if (it == s.events.end()) {
        CreateInstance(event);  // warns once
        return;
    }
    if (Recording()) {
        AudioCall c{"oneShot", event.path};
        c.position = position;
        Record(std::move(c));
    }
    // The pieces of a one-shot are not recorded on their own.
    bool was = s.recorder.enabled;
    // Turned off for the steps below and then put back to its earlier value, so a recorder that
    // was already off stays off.
    s.recorder.enabled = false;
    EventInstance i = CreateFrom(it);
    i.set3DAttributes(position);
    // Must come before the release: releasing an instance that is still stopped would free it at
    // once and nothing would play.
    i.start();
    i.release();
    s.recorder.enabled = was;
}

void AudioEngine::AttachInstanceToGameObject(EventInstance instance, GameObject* object) {
    Inst* i = Live(instance.handle());
    if (!i || !object) return;
    i->follow.Reset(object);
    i->following = true;
    // Copied right away so that distance gain is correct even before the next Update.
    i->position = object->transform()->position();
    AudioCall c{"attach", i->desc.path, instance.handle(), 0, object->name};
    c.position = i->position;
    Record(std::move(c));
}

Bus AudioEngine::GetBus(const std::string& path) {
    if (path.rfind("bus:/", 0) != 0 || (path.size() > 5 && path.back() == '/')) {
        Log::Warning("Audio bus path '" + path + "' is not a bus path");
        return Bus();
    }
    EnsureTicking();
    // A new bus takes effect on events already playing, because their chain is worked out afresh
    // on each query. It starts at volume 1 and unpaused.
    S().buses.try_emplace(path);
    return Bus(path);
}

std::string AudioEngine::BusPathOfEvent(const std::string& eventPath) { return *BusChain(eventPath).front(); }

void AudioEngine::SetGlobalParameter(const std::string& name, float value) {
    if (name.empty()) return;
    S().globals[name] = value;
    Record({"globalParameter", name, 0, value});
}

float AudioEngine::GetGlobalParameter(const std::string& name) {
    auto it = S().globals.find(name);
    return it == S().globals.end() ? 0.0f : it->second;
}

void AudioEngine::SetListenerPosition(Vector3 position) { S().listener = position; }
void AudioEngine::ClearListener() { S().listener.reset(); }

void AudioEngine::Update(float realDelta) {
    auto& s = S();
    // A negative delta counts as zero, so time and fades never run backwards.
    float dt = std::max(0.0f, realDelta);
    for (auto it = s.instances.begin(); it != s.instances.end();) {
        Inst& i = it->second;
        if (i.following) {
            if (GameObject* go = i.follow.Get()) i.position = go->transform()->position();
            else i.following = false;  // stays where the object was last
        }
        // A paused chain freezes the timeline and the fade together, so a stopping instance
        // resumes its fade-out where it left off.
        if (i.state != PlaybackState::Stopped && !ChainPaused(i)) {
            i.time += dt;
            if (i.state == PlaybackState::Stopping) {
                // Takes a full fade from 1 to 0 in 0.25 s: a step of 0.125 s lowers it by 0.5, so
                // two such updates end it.
                i.fade -= dt / kFadeOutSeconds;
                if (i.fade <= 0) {
                    i.fade = 0;
                    i.state = PlaybackState::Stopped;
                }
            }
            // Looping events ignore their length and run until stopped.
            if (!i.desc.loop && i.time >= i.desc.length) i.state = PlaybackState::Stopped;
        }
        if (i.released && i.state == PlaybackState::Stopped) it = s.instances.erase(it);
        else ++it;
    }
    // Runs after the loop so the mixer sees this frame's positions and fades, without the voices
    // that just ended.
    if (s.mixer) s.mixer->Mix(Voices());
}

// Stopped instances are left out, but paused ones are included with their flag set, so the mixer
// can hold them instead of treating them as ended.
std::vector<VoiceState> AudioEngine::Voices() {
    std::vector<VoiceState> out;
    for (auto& [id, i] : S().instances) {
        if (i.state == PlaybackState::Stopped) continue;
        out.push_back({id, i.desc, Gain(i), ChainPaused(i), static_cast<float>(i.time), i.starts, Pitch(i)});
    }
    return out;
}

AudioRecorder& AudioEngine::Recorder() { return S().recorder; }

void AudioEngine::SetMixer(std::unique_ptr<AudioMixer> mixer) { S().mixer = std::move(mixer); }
bool AudioEngine::HasMixer() { return S().mixer != nullptr; }

// Counts every stored instance, including stopped ones not yet released and released ones still
// playing out.
size_t AudioEngine::LiveInstanceCount() { return S().instances.size(); }

float AudioEngine::EffectiveGain(EventInstance instance) {
    Inst* i = Any(instance.handle());
    return i ? Gain(*i) : 0.0f;
}

bool AudioEngine::EffectivelyPaused(EventInstance instance) {
    Inst* i = Any(instance.handle());
    return i && ChainPaused(*i);
}

void AudioEngine::Reset() {
    auto& s = S();
    s.events.clear();
    s.instances.clear();
    // Ids are handed out from 1 again, so handles from before a reset must be dropped: an old id
    // can match a new instance.
    s.nextId = 1;
    s.buses.clear();
    s.buses["bus:/"] = {};
    s.globals.clear();
    s.warned.clear();
    s.listener.reset();
    s.recorder.Clear();
    s.recorder.enabled = true;
    // The device stays open across resets: tests never open one.
}

QUELMIRE_STATIC_RESET(AudioEngine) { AudioEngine::Reset(); }

}  // namespace engine
