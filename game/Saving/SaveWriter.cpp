#include "game/Saving/SaveWriter.h"

#include <filesystem>

#include "engine/core/Files.h"
#include "game/Saving/SaveJson.h"

namespace game {

using engine::Files;
using engine::LogLevel;

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // A queued write still runs first: it holds the newest record.
    if (thread.joinable()) thread.join();
}

void SaveWriter::Submit(Job job) {
    {
        std::lock_guard lock(mutex);
        pending = std::move(job);
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    wake.notify_all();
}

bool SaveWriter::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, limit, [this] { return !busy && !pending; });
}

bool SaveWriter::Idle() const {
    std::lock_guard lock(mutex);
    return !busy && !pending;
}

std::vector<SaveWriter::Outcome> SaveWriter::TakeOutcomes() {
    std::lock_guard lock(mutex);
    return std::exchange(outcomes, {});
}

std::string SaveWriter::LastVerifiedText() const {
    std::lock_guard lock(mutex);
    return lastVerifiedText;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return pending || stopping; });
        if (!pending) return;  // stopping, nothing left to write
        Job job = std::move(*pending);
        pending.reset();
        busy = true;
        lock.unlock();
        auto start = std::chrono::steady_clock::now();
        Outcome outcome;
        try {
            outcome = Write(job);
        } catch (const engine::SimulatedCrash& crash) {
            // As after a power cut: nothing is cleaned up.
            outcome = {};
            outcome.crashStep = crash.step;
        }
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lock.lock();
        busy = false;
        outcomes.push_back(std::move(outcome));
        if (!pending) idle.notify_all();
    }
}

bool SaveWriter::Present(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::optional<std::string> SaveWriter::Unreadable(const std::string& text) {
    try {
        save::ReadLimits limits;
        limits.quiet = true;
        if (!save::ReadDocument(text, limits).isValidData) return std::string("Data could not be loaded");
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

std::string SaveWriter::KeepAside(const std::string& path, const std::string& suffix, const std::string& stamp, LogLines& lines) {
    const std::string base = path + suffix + stamp;
    std::string aside = base;
    for (int n = 2; Present(aside); ++n) aside = base + "-" + std::to_string(n);
    if (auto r = Files::Move(path, aside); !r) {
        // The rename may have gone through with only the folder sync failing:
        // then the file is aside all the same.
        if (Present(path) || !Present(aside)) {
            lines.emplace_back(LogLevel::Error, "Could not keep the file " + path + " aside: " + r.error);
            return {};
        }
    }
    lines.emplace_back(LogLevel::Warning, "Kept the file " + path + " as " + aside);
    return aside;
}

SaveWriter::Outcome SaveWriter::Write(const Job& job) {
    Outcome out;
    // The lineage is only ever changed here, one write at a time.
    std::string verified, backup;
    {
        std::lock_guard lock(mutex);
        verified = lastVerifiedText;
        backup = backupText;
    }
    const std::string& text = job.text;
    const std::string& savePath = job.savePath;
    const std::string& backupPath = job.backupPath;
    auto fail = [&](const std::string& why) {
        out.lines.emplace_back(LogLevel::Error, "Error occured when trying to save data to file: " + savePath + "\n" + why);
        out.notice = "The game could not be saved (" + why + "). Your previous save is kept.";
        out.ok = false;
        return out;
    };
    auto keepAside = [&](const std::string& path, const char* suffix) {
        std::string aside = KeepAside(path, suffix, job.stamp, out.lines);
        if (!aside.empty()) out.keptAside.push_back(aside);
        return aside;
    };
    try {
        if (auto r = Files::CreateDirectories(job.saveDir); !r) return fail(r.error);

        std::string temp;
        if (auto r = Files::WriteTemp(savePath, text, temp); !r) return fail(r.error);

        // Read the written bytes back before they replace anything.
        std::string readError;
        auto back = Files::ReadText(temp, &readError);
        std::optional<std::string> bad = back ? Unreadable(*back) : std::optional<std::string>(readError);
        if (!bad && *back != text) bad = "the file read back differs from what was written";
        if (bad) {
            Files::Remove(temp);
            out.lines.emplace_back(LogLevel::Error, "Save file couldn't be backed up");
            out.lines.emplace_back(LogLevel::Error, "The written save did not verify (" + *bad + "); the previous save and backup are kept");
            return out;
        }

        // What sits at the backup path may be replaced only when this record
        // descends from one that loaded, or when it is our own earlier write:
        // a new game started over files that did not load never pushes a good
        // older save out of the backup. Such a file is kept aside instead.
        auto backupReplaceable = [&]() -> bool {
            if (!Present(backupPath) || job.descendsFromLoad) return true;
            auto b = Files::ReadText(backupPath);
            if (b && !verified.empty() && (*b == verified || *b == backup)) return true;
            bool readable = b && !Unreadable(*b);
            return !keepAside(backupPath, readable ? ".kept-" : ".corrupt-").empty();
        };
        // The previous good file becomes the backup (a second name for its
        // bytes, so nothing is rewritten); an unreadable one is kept aside
        // rather than overwritten, and so is a good one this record does not
        // descend from.
        bool backupRefreshed = false;
        if (Present(savePath)) {
            auto old = Files::ReadText(savePath);
            bool ours = old && !verified.empty() && *old == verified;
            bool readable = ours || (old && !Unreadable(*old));
            if (readable && (ours || job.descendsFromLoad)) {
                if (backupReplaceable()) {
                    if (auto r = Files::ReplaceWithLink(savePath, backupPath); !r) {
                        Files::Remove(temp);
                        return fail(r.error);
                    }
                    backup = *old;
                    backupRefreshed = true;
                }
            } else if (keepAside(savePath, readable ? ".kept-" : ".corrupt-").empty()) {
                Files::Remove(temp);
                return fail("the file at " + savePath + " could not be kept aside");
            }
        }
        if (!backupRefreshed) {
            bool keepBackup = false;
            if (Present(backupPath)) {
                auto b = Files::ReadText(backupPath);
                keepBackup = b && !Unreadable(*b);
                if (!keepBackup && keepAside(backupPath, ".corrupt-").empty()) keepBackup = true;
            }
            if (!keepBackup) {
                if (auto r = Files::ReplaceWithLink(temp, backupPath); !r) {
                    Files::Remove(temp);
                    return fail(r.error);
                }
                backup = text;
            }
        }

        if (auto r = Files::Commit(temp, savePath); !r) {
            std::lock_guard lock(mutex);
            backupText = backup;
            return fail(r.error);
        }
        out.lines.emplace_back(LogLevel::Info, "Data saved");
        out.ok = true;
        std::lock_guard lock(mutex);
        lastVerifiedText = text;
        backupText = backup;
        return out;
    } catch (const engine::SimulatedCrash&) {
        throw;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace game
