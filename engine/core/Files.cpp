/*
 * Works out where the user's data lives, checks that it can be written, and replaces files by
 * building the new content under a temp name and renaming it over the target. An atomic write runs
 * WriteTemp, then Commit, which ends by syncing the folder so the rename itself lasts. Those steps
 * first ask a shared fault hook, which can make them fail or throw. CheckDataFolder records its
 * outcome in static state read by the DataFolder getters, and Reset clears both that state and the
 * hook.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/StaticReset.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Built at first use, so it exists even when called while other statics are still being set up.
Files::FaultHook& Hook() {
    static Files::FaultHook hook;
    return hook;
}

const char* StepName(Files::Step s) {
    switch (s) {
        case Files::Step::OpenTemp: return "open temp file";
        case Files::Step::WriteTemp: return "write temp file";
        case Files::Step::SyncTemp: return "sync temp file";
        case Files::Step::Rename: return "rename";
        case Files::Step::SyncFolder: return "sync folder";
    }
    return "?";
}

// True when the step may go ahead; throws on a simulated crash.
bool Allowed(Files::Step step, const std::string& target, std::string& error) {
    // With no hook set each step goes ahead, and error is left alone.
    if (!Hook()) return true;
    switch (Hook()(step, target)) {
        case Files::Fault::None: return true;
        // For Rename the text reads "could not rename: No space left on device"; the caller still
        // has to clean up and return it.
        case Files::Fault::Fail: error = std::string("could not ") + StepName(step) + ": No space left on device"; return false;
        case Files::Fault::Crash: throw SimulatedCrash{StepName(step)};
    }
    return true;
}

// Reads errno when called, so it must run before a close or unlink that could overwrite the value.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Syncing a file does not make its name durable; that entry belongs to the folder, which needs its
// own fsync after a rename.
FileResult SyncFolderOf(const std::string& path) {
    std::string err;
    if (!Allowed(Files::Step::SyncFolder, path, err)) return FileResult::Fail(err);
    std::string dir = Files::Parent(path);
    // A bare name such as "save.json" has an empty parent, meaning the current folder.
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return FileResult::Fail(Errno("could not open folder " + dir));
    int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) return FileResult::Fail(Errno("could not sync folder " + dir));
    return FileResult::Ok();
}

}  // namespace

namespace {

struct DataFolderState {
    bool usable = true;
    std::string problem;
};
DataFolderState& FolderState() {
    static DataFolderState s;
    return s;
}

struct DataFolderChoice {
    std::string path;
    std::string note;
};

// The first source that gives a path wins, and an empty variable counts as unset. The environment
// is read again on each call, so nothing is cached between DataPath and DataPathNote.
DataFolderChoice ChooseDataFolder() {
    if (const char* d = std::getenv("QUELMIRE_DATA_DIR"); d && *d) return {d, {}};
    std::string note;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        if (x[0] == '/') return {Files::Join(x, "Quelmire"), {}};
        // The trailing "; " lets a later reason follow on. When HOME then supplies the path
        // nothing follows, and DataPathNote cuts the two characters off.
        note = std::string("XDG_DATA_HOME is not an absolute path ('") + x + "'), so it is ignored; ";
    }
    if (const char* h = std::getenv("HOME"); h && *h) return {Files::Join(Files::Join(h, ".local/share"), "Quelmire"), note};
    // No HOME: the user database knows the home folder.
    std::string path;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        path = Files::Join(Files::Join(pw->pw_dir, ".local/share"), "Quelmire");
    if (!path.empty()) return {path, note + "HOME is not set, so the data folder is " + path + " (the home folder of the user database)"};
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec || !tmp.is_absolute()) tmp = "/tmp";
    // The user id keeps users apart in a shared temp folder: user 1000 gets
    // /tmp/quelmire-1000/Quelmire when the temp folder is /tmp.
    path = (tmp / ("quelmire-" + std::to_string(::getuid())) / "Quelmire").string();
    return {path, note + "HOME is not set and the user has no home folder, so the data folder is " + path +
                      ", which the system may clear"};
}

}  // namespace

std::string Files::DataPath() { return ChooseDataFolder().path; }

std::string Files::DataPathNote() {
    std::string note = ChooseDataFolder().note;
    if (note.size() > 2 && note.compare(note.size() - 2, 2, "; ") == 0) note.resize(note.size() - 2);
    return note;
}

FileResult Files::CheckDataFolder() {
    auto& state = FolderState();
    const std::string dir = DataPath();
    auto fail = [&](const std::string& why) {
        state.usable = false;
        state.problem = why;
        return FileResult::Fail(why);
    };
    if (auto r = CreateDirectories(dir); !r) return fail(r.error);
    const std::string probe = Join(dir, ".write-check");
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Errno("could not write in " + dir));
    // Creating a file can succeed on a full disk, so the probe also has to take its three bytes.
    bool wrote = ::write(fd, "ok\n", 3) == 3;
    // The message is made before close and unlink, which may change errno.
    std::string why = wrote ? std::string() : Errno("could not write in " + dir);
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) return fail(why);
    // A success wipes an earlier failure, so a repeated check can turn saving back on.
    state = {};
    return FileResult::Ok();
}

bool Files::DataFolderUsable() { return FolderState().usable; }
const std::string& Files::DataFolderProblem() { return FolderState().problem; }

// An empty side returns the other unchanged, without an added slash. An absolute b replaces a:
// "/x" and "/y" give "/y".
std::string Files::Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return (fs::path(a) / fs::path(b)).string();
}

std::string Files::Parent(const std::string& path) { return fs::path(path).parent_path().string(); }

// False for a folder, and also when the path cannot be examined.
bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

FileResult Files::CreateDirectories(const std::string& path) {
    // Parent gives an empty string for a bare file name, so there is nothing to create.
    if (path.empty()) return FileResult::Ok();
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return FileResult::Fail("could not create folder " + path + ": " + ec.message());
    if (!fs::is_directory(path, ec)) return FileResult::Fail("not a folder: " + path);
    return FileResult::Ok();
}

// An empty file gives an empty string, not none. The size is checked before memory is reserved, so
// an oversized file costs no allocation.
std::optional<std::string> Files::ReadText(const std::string& path, std::string* error, size_t maxBytes) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fail("Could not find file '" + path + "'");
    auto size = fs::file_size(path, ec);
    if (ec) return fail("could not read " + path + ": " + ec.message());
    if (size > maxBytes) return fail("file " + path + " is larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(Errno("could not open " + path));
    std::string text;
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken is an error, not a shortened text.
    if (static_cast<size_t>(in.gcount()) != size) return fail("could not read all of " + path);
    return text;
}

FileResult Files::WriteTemp(const std::string& path, const std::string& text, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    // The process id and counter keep writers apart, for example "save.json.tmp4242-0". Staying
    // beside the target matters because rename cannot cross file systems.
    tempPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::string err;
    if (!Allowed(Step::OpenTemp, path, err)) return FileResult::Fail(err);
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return FileResult::Fail(Errno("could not create " + tempPath));
    // The reason is passed in as finished text, so closing and unlinking here cannot disturb its
    // errno.
    auto failed = [&](std::string why) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return FileResult::Fail(std::move(why));
    };
    if (!Allowed(Step::WriteTemp, path, err)) return failed(err);
    const char* p = text.data();
    size_t left = text.size();
    // One write may take only part of the text, so the loop moves on by what was accepted; a
    // signal interruption is simply retried.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(Errno("could not write " + tempPath));
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (!Allowed(Step::SyncTemp, path, err)) return failed(err);
    // Must come before the rename, or a power cut could leave the target's name on data that never
    // reached the disk.
    if (::fsync(fd) != 0) return failed(Errno("could not sync " + tempPath));
    // A close can report a late write error. The failed helper is not used here, as it would close
    // the descriptor again.
    if (::close(fd) != 0) {
        ::unlink(tempPath.c_str());
        return FileResult::Fail(Errno("could not close " + tempPath));
    }
    return FileResult::Ok();
}

// Takes over the temp file: it is either renamed or, when the rename step fails, removed.
FileResult Files::Commit(const std::string& tempPath, const std::string& path) {
    std::string err;
    if (!Allowed(Step::Rename, path, err)) {
        ::unlink(tempPath.c_str());
        return FileResult::Fail(err);
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        auto r = FileResult::Fail(Errno("could not replace " + path));
        ::unlink(tempPath.c_str());
        return r;
    }
    // The new content is already in place by now, so a failure from here means the folder sync
    // failed, not that the old file remains.
    return SyncFolderOf(path);
}

FileResult Files::WriteAtomic(const std::string& path, const std::string& text) {
    std::string temp;
    // WriteTemp removes its own temp file on failure, so there is nothing to clean up.
    if (auto r = WriteTemp(path, text, temp); !r) return r;
    return Commit(temp, path);
}

FileResult Files::CopyAtomic(const std::string& from, const std::string& to) {
    std::string err;
    // Holds the whole file in memory and keeps ReadText's default limit of 64 MiB, so a larger
    // source is refused.
    auto text = ReadText(from, &err);
    if (!text) return FileResult::Fail(err);
    return WriteAtomic(to, *text);
}

FileResult Files::ReplaceWithLink(const std::string& existing, const std::string& target) {
    static std::atomic<unsigned> counter{0};
    std::string err;
    if (!Allowed(Step::OpenTemp, target, err)) return FileResult::Fail(err);
    std::string temp = target + ".lnk" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // A link cannot be made over an existing name, so it gets a temp name first and the rename
    // does the replacing.
    if (::link(existing.c_str(), temp.c_str()) != 0) {
        // These codes mean links are unsupported, the paths are on different file systems, or the
        // file has too many links. Other errors are reported, not worked around.
        if (errno == EPERM || errno == EXDEV || errno == EMLINK || errno == ENOTSUP) return CopyAtomic(existing, target);
        return FileResult::Fail(Errno("could not link " + existing));
    }
    if (!Allowed(Step::Rename, target, err)) {
        ::unlink(temp.c_str());
        return FileResult::Fail(err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        auto r = FileResult::Fail(Errno("could not replace " + target));
        ::unlink(temp.c_str());
        return r;
    }
    // When the target already was this same file, rename leaves both names.
    ::unlink(temp.c_str());
    return FileResult::Ok();
}

FileResult Files::Move(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return FileResult::Fail(Errno("could not move " + from + " to " + to));
    return SyncFolderOf(to);
}

FileResult Files::Remove(const std::string& path) {
    // A file that is already gone counts as removed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FileResult::Fail(Errno("could not remove " + path));
    return FileResult::Ok();
}

void Files::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }
void Files::Reset() {
    Hook() = nullptr;
    FolderState() = {};
}

QUELMIRE_STATIC_RESET(Files) { Files::Reset(); }

}  // namespace engine
