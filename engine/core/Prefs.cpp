/*
 * Holds preferences in one in-memory JSON object, loaded from disk on first access, and saves the
 * whole object after changes. Getters read memory and return the fallback when a key is absent or
 * has the wrong type. Ordinary setters write the file on the calling thread, while the background
 * setter hands the finished text to a single worker. Both routes draw sequence numbers from one
 * counter and share one file lock, which keeps the newest text on disk. The JSON object itself has
 * no lock, so the store's functions belong on one thread.
 */
#include "engine/core/Prefs.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

struct Store {
    bool loaded = false;
    Json values = Json::object();
};

Store& S() {
    static Store s;
    return s;
}

// One thread writes what the background sets hand it; every write of the
// file (either thread) takes the file lock and carries a sequence number, so
// an older text never lands over a newer one.
struct Writer {
    std::mutex fileMutex;
    // Guarded by fileMutex, whereas nextSeq is guarded by queueMutex.
    uint64_t lastWritten = 0;
    uint64_t nextSeq = 0;

    std::mutex queueMutex;
    std::condition_variable_any wake;
    std::condition_variable idle;
    struct Job {
        uint64_t seq;
        std::string path, text;
    };
    // A single slot is enough because each text holds the whole store: a newer job replaces one
    // not yet started and nothing is lost.
    std::optional<Job> pending;
    // Covers the time between taking a job and finishing its write, when pending is already empty.
    // Without it, Wait could return before the file was written.
    bool busy = false;
    std::string failure;  // reported on the main thread
    // Declared last so it is destroyed first: its destructor requests a stop and joins while the
    // mutexes and conditions above still exist.
    std::jthread thread;

    bool WriteFile(uint64_t seq, const std::string& path, const std::string& text, std::string& why) {
        std::lock_guard lock(fileMutex);
        // If job 4 is taken by the worker but the main thread writes 5 first, job 4 finds 4 < 5
        // and is skipped as a success.
        if (seq < lastWritten) return true;  // a newer text is already there
        if (auto r = Files::CreateDirectories(Files::Parent(path)); !r) {
            why = r.error;
            return false;
        }
        if (auto r = Files::WriteAtomic(path, text); !r) {
            why = r.error;
            return false;
        }
        lastWritten = seq;
        return true;
    }

    void Run(std::stop_token stop) {
        while (true) {
            Job job;
            {
                std::unique_lock lock(queueMutex);
                // This wait returns false only when a stop was requested and nothing is pending,
                // so a job already queued is still written before the thread ends.
                if (!wake.wait(lock, stop, [this] { return pending.has_value(); })) return;
                job = std::move(*pending);
                pending.reset();
                busy = true;
            }
            std::string why;
            // Runs without queueMutex, so Enqueue does not have to wait for the disk.
            bool ok = WriteFile(job.seq, job.path, job.text, why);
            {
                std::lock_guard lock(queueMutex);
                if (!ok) failure = "Could not save preferences: " + why;
                busy = false;
            }
            idle.notify_all();
        }
    }

    void Enqueue(std::string path, std::string text) {
        {
            std::lock_guard lock(queueMutex);
            // Numbering and replacing the slot happen under one lock, so the slot always holds the
            // highest number queued so far.
            pending = Job{++nextSeq, std::move(path), std::move(text)};
            // The worker starts with the first background write; programs that never use one have
            // no extra thread.
            if (!thread.joinable()) thread = std::jthread([this](std::stop_token st) { Run(st); });
        }
        wake.notify_one();
    }

    void Wait() {
        std::unique_lock lock(queueMutex);
        idle.wait(lock, [this] { return !pending && !busy; });
    }

    void ReportFailure() {
        std::string f;
        {
            std::lock_guard lock(queueMutex);
            // The swap takes the message and clears it in one step, so each failure is reported
            // once, and logging happens after the lock is released.
            f.swap(failure);
        }
        if (!f.empty()) Log::Error(f);
    }

    ~Writer() {
        // Whatever was handed off still reaches the disk at exit.
        if (thread.joinable()) Wait();
    }
};

Writer& W() {
    static Writer w;
    return w;
}

Store& Loaded() {
    W().ReportFailure();
    Store& s = S();
    if (s.loaded) return s;
    // Set before reading, so a missing or damaged file is not tried again at every access.
    s.loaded = true;
    s.values = Json::object();
    std::string path = Prefs::FilePath();
    if (!Files::Exists(path)) return s;
    std::string err;
    auto text = Files::ReadText(path, &err, 4u * 1024u * 1024u);
    if (text) {
        // The false argument turns parse exceptions off; bad input comes back as a discarded value
        // instead.
        Json j = Json::parse(*text, nullptr, false);
        if (!j.is_discarded() && j.is_object()) {
            s.values = std::move(j);
            return s;
        }
        err = "not a JSON object";
    }
    // Keep the damaged file for inspection rather than overwriting it later.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    Files::Move(path, aside);
    Log::Warning("Preferences file " + path + " could not be read (" + err + "); starting with empty preferences, the old file was kept as " + aside);
    return s;
}

bool Write() {
    if (!Files::DataFolderUsable()) return false;  // reported once at start
    std::string text = Loaded().values.dump(2) + "\n";
    Writer& w = W();
    uint64_t seq;
    {
        std::lock_guard lock(w.queueMutex);
        // Taken after the text was dumped and from the counter Enqueue uses, so this write
        // outranks any background job queued earlier.
        seq = ++w.nextSeq;
    }
    std::string why;
    if (!w.WriteFile(seq, Prefs::FilePath(), text, why)) {
        Log::Error("Could not save preferences: " + why);
        return false;
    }
    return true;
}

}  // namespace

std::string Prefs::FilePath() { return Files::Join(Files::DataPath(), "prefs.json"); }

bool Prefs::HasKey(const std::string& key) { return Loaded().values.contains(key); }

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Prefs::GetInt(const std::string& key, int fallback) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return fallback;
    auto n = it->get<int64_t>();
    // A stored 3000000000 gives the fallback rather than a wrapped negative number.
    if (n < INT32_MIN || n > INT32_MAX) return fallback;
    return static_cast<int>(n);
}

float Prefs::GetFloat(const std::string& key, float fallback) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    // Integers are accepted too, so a value saved with SetInt can be read as a float.
    if (it == v.end() || !it->is_number()) return fallback;
    float f = it->get<float>();
    // A stored number too large for a float, such as 1e300, ends in the fallback and not in
    // infinity.
    return std::isfinite(f) ? f : fallback;
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
    Loaded().values[key] = value;
    return Write();
}
bool Prefs::SetInt(const std::string& key, int value) {
    Loaded().values[key] = value;
    return Write();
}
bool Prefs::SetFloat(const std::string& key, float value) {
    Loaded().values[key] = value;
    return Write();
}
bool Prefs::DeleteKey(const std::string& key) {
    // Removing an absent key counts as success and leaves the file untouched.
    if (Loaded().values.erase(key) == 0) return true;
    return Write();
}
bool Prefs::DeleteAll() {
    Loaded().values = Json::object();
    return Write();
}
bool Prefs::Save() { return Write(); }

void Prefs::SetStringInBackground(const std::string& key, const std::string& value) {
    Loaded().values[key] = value;
    // The value is already in memory here, so it still serves this session when nothing can be
    // written.
    if (!Files::DataFolderUsable()) return;
    W().Enqueue(FilePath(), Loaded().values.dump(2) + "\n");
}

void Prefs::WaitForBackgroundWrites() {
    W().Wait();
    W().ReportFailure();
}

void Prefs::Reset() {
    // A queued write must land first, or the next access could load the file as it was before that
    // write.
    W().Wait();
    S() = Store{};
}

QUELMIRE_STATIC_RESET(Prefs) { Prefs::Reset(); }

}  // namespace engine
