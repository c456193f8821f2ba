#pragma once
// The per-user data folder and safe file operations. Every write that replaces
// a file goes through a temp file in the same folder that is flushed and
// synced before it is renamed over the target, so a crash or a full disk
// leaves either the old file or the new one, never a torn mix.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Outcome of a file operation; `error` is a plain English reason.
struct FileResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static FileResult Ok() { return {}; }
    static FileResult Fail(std::string why) { return {false, std::move(why)}; }
};

// Thrown by the fault hook to stop a write dead, as a power cut would: nothing
// is cleaned up. Tests use it to check what the next start finds on disk.
struct SimulatedCrash {
    std::string step;
};

class Files {
public:
    // The steps of an atomic write, in order.
    enum class Step { OpenTemp, WriteTemp, SyncTemp, Rename, SyncFolder };
    enum class Fault { None, Fail, Crash };
    // Called before each step; Fail makes the step fail (as a full disk would),
    // Crash throws SimulatedCrash.
    using FaultHook = std::function<Fault(Step step, const std::string& target)>;

    // The per-user data folder: $QUELMIRE_DATA_DIR when set, otherwise
    // $XDG_DATA_HOME/Quelmire (only an absolute one counts, as the XDG rules
    // say) or ~/.local/share/Quelmire. Without HOME the home folder comes from
    // the user database, and failing that a per-user folder under the temp
    // folder: never the current folder. Not created here.
    static std::string DataPath();
    // Why DataPath() is not the usual place (HOME unset, a relative
    // XDG_DATA_HOME ignored), for a line at start; empty when it is.
    static std::string DataPathNote();

    // Creates the data folder and writes a probe file into it. When that
    // fails, saving is off for the run: DataFolderUsable() is false and
    // DataFolderProblem() says why, so saves can stay quiet after the one
    // report at start. Until it is called the folder counts as usable.
    static FileResult CheckDataFolder();
    static bool DataFolderUsable();
    static const std::string& DataFolderProblem();
    static std::string Join(const std::string& a, const std::string& b);
    static std::string Parent(const std::string& path);

    static bool Exists(const std::string& path);
    static FileResult CreateDirectories(const std::string& path);
    // Reads a whole file. Files above `maxBytes` are refused.
    static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr,
                                               size_t maxBytes = 64u * 1024u * 1024u);
    // Replaces `path` with `text` through a synced temp file (see above). On any
    // failure the old file is untouched and the temp file removed.
    static FileResult WriteAtomic(const std::string& path, const std::string& text);
    // The first half of WriteAtomic: writes and syncs `text` to a fresh temp file
    // next to `path` and gives its path. Commit renames it over the target.
    static FileResult WriteTemp(const std::string& path, const std::string& text, std::string& tempPath);
    static FileResult Commit(const std::string& tempPath, const std::string& path);
    // Copies through WriteAtomic, so the target is never left half written.
    static FileResult CopyAtomic(const std::string& from, const std::string& to);
    // Makes `target` a second name of `existing`'s bytes (a hard link, renamed
    // into place), falling back to an atomic copy where links are not
    // supported. The folder is not synced: a later Commit in the same folder
    // syncs both.
    static FileResult ReplaceWithLink(const std::string& existing, const std::string& target);
    // Plain rename (same folder), with the folder synced after.
    static FileResult Move(const std::string& from, const std::string& to);
    static FileResult Remove(const std::string& path);

    static void SetFaultHook(FaultHook hook);
    static void Reset();
};

}  // namespace engine
