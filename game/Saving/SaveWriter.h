#pragma once
// Writes save files on one thread of its own, so the durable write (temp file,
// two syncs, read back and verify, backup, rename) never holds up a frame.
// The main thread hands over text it has already serialised. One write runs at
// a time; texts handed over while one runs collapse into a single write of the
// newest. The thread never logs or touches a live asset: what it has to say
// comes back as an Outcome that the main thread takes and reports.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace game {

class SaveWriter {
public:
    struct Job {
        std::string text;  // the whole document
        std::string saveDir, savePath, backupPath;
        // The record came from a file that loaded; see GameData.
        bool descendsFromLoad = false;
        std::string stamp;  // for the names of files kept aside
    };
    struct Outcome {
        bool ok = false;
        std::vector<std::pair<engine::LogLevel, std::string>> lines;
        std::optional<std::string> notice;  // for the player
        std::vector<std::string> keptAside;
        std::optional<std::string> crashStep;  // a simulated power cut stopped it
        double seconds = 0;                    // the write's wall time
    };
    using LogLines = std::vector<std::pair<engine::LogLevel, std::string>>;

    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues a write; a queued one that has not started yet is dropped for it.
    void Submit(Job job);
    // Waits until nothing runs or waits; false when `limit` ran out first.
    bool WaitIdle(std::chrono::milliseconds limit);
    bool Idle() const;
    std::vector<Outcome> TakeOutcomes();

    // The text of the last write that verified, and what the writer last put
    // at the backup path. Read them while the writer is idle.
    std::string LastVerifiedText() const;

    // Moves whatever sits at `path` to `path + suffix + stamp` (numbered when
    // taken); gives the new name, or empty when it stayed. Also used on the
    // main thread, which logs the lines itself.
    static std::string KeepAside(const std::string& path, const std::string& suffix, const std::string& stamp,
                                 LogLines& lines);
    // Anything at all at `path`: a file, a folder, a dangling link.
    static bool Present(const std::string& path);
    // Parses `text` without logging; the reason when it is not a valid save.
    static std::optional<std::string> Unreadable(const std::string& text);

private:
    void Run();
    Outcome Write(const Job& job);

    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::optional<Job> pending;
    bool busy = false;
    bool stopping = false;
    std::vector<Outcome> outcomes;
    std::string lastVerifiedText;
    std::string backupText;
    std::thread thread;
};

}  // namespace game
