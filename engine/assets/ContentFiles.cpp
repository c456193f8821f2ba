/*
 * Finds content files on disk, reads them under a size limit and parses them under a nesting
 * limit. List gives paths relative to the folder, Read turns one file into text, and Parse turns
 * text into JSON; Load joins the last two. Failures are added to the caller's ContentErrors under
 * the given file name instead of being thrown, and Read, Parse and Load then return no value. No
 * state is kept between calls.
 */
#include "engine/assets/ContentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The words are fitted into the sentence "is a folder, not a content file", so they carry their
// own article.
const char* KindOf(fs::file_type t) {
    switch (t) {
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return "not a regular file";
    }
}

std::string SizeText() { return std::to_string(ContentFiles::kMaxBytes / (1024 * 1024)) + " MB"; }

}  // namespace

// A refused entry adds an error and the listing goes on, so a caller must compare the error count
// to learn whether the result is complete. The skipped folder matters only in a recursive listing.
std::vector<std::string> ContentFiles::List(const std::string& dir, ContentErrors& errors, const std::string& skipFolder,
                                            bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    auto refuse = [&](const std::string& rel, const std::string& why) { errors.Add(rel, "", why); };
    // Decides on one entry: other extensions are ignored silently, while a .json name must lead to
    // a regular file or is reported. The last parameter tells the recursive walk whether it may
    // enter the entry.
    auto consider = [&](const fs::directory_entry& entry, const std::string& rel, bool& descend) {
        descend = true;
        if (entry.path().extension() != ".json") return;
        std::error_code lec, sec;
        // The first status describes the entry itself and the second what it leads to; both are
        // needed to tell a broken link from a plain unreadable file.
        fs::file_status own = entry.symlink_status(lec);
        fs::file_status target = fs::status(entry.path(), sec);
        if (fs::is_symlink(own) && sec) {
            if (sec == std::errc::too_many_symbolic_link_levels) refuse(rel, "is a symlink loop");
            else if (target.type() == fs::file_type::not_found) refuse(rel, "is a dangling link (its target does not exist)");
            else refuse(rel, "cannot be followed: " + sec.message());
            return;
        }
        if (sec || lec) {
            refuse(rel, "cannot be read: " + (sec ? sec : lec).message());
            return;
        }
        // The target is what counts, so a link to a regular file is accepted and listed under the
        // link's own name.
        if (fs::is_regular_file(target)) {
            out.push_back(rel);
            return;
        }
        // A folder named like a content file holds no content of its own.
        descend = false;
        refuse(rel, std::string("is ") + KindOf(target.type()) + ", not a content file");
    };

    if (!recursive) {
        // The error-code forms of construction and increment do not throw for a failing folder.
        // They end the loop, and the error is reported after it.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            bool descend = false;
            consider(*it, it->path().filename().generic_string(), descend);
        }
    } else {
        // With default options the walk does not enter folders that are symlinks, so a link cannot
        // lead it round in circles.
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string rel = it->path().lexically_relative(dir).generic_string();
            // The added slash limits the match to the folder and its contents: "locales" is
            // skipped, "locales2" is not. Ending the recursion here spares walking through it.
            if (!skipFolder.empty() && (rel == skipFolder || rel.rfind(skipFolder + "/", 0) == 0)) {
                it.disable_recursion_pending();
                continue;
            }
            bool descend = true;
            consider(*it, rel, descend);
            if (!descend) it.disable_recursion_pending();
        }
    }
    if (ec) errors.Add(dir, "", "cannot list the folder: " + ec.message());
    // Directory order is unspecified, so sorting makes the load order and the order of errors the
    // same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// The path is what gets opened; the file argument is only the name used in errors.
std::optional<std::string> ContentFiles::Read(const std::string& path, const std::string& file, ContentErrors& errors) {
    // Non-blocking, so a FIFO that took the file's place cannot stall the
    // start; the descriptor is then checked for what it really is.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        errors.Add(file, "", std::string("cannot be read: ") + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Closes the descriptor on the failure paths after opening. Callers build their text from
    // errno before the call, because close may change errno.
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        ::close(fd);
        errors.Add(file, "", why);
        return std::nullopt;
    };
    if (::fstat(fd, &st) != 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
    // The check is made on the open descriptor, so it concerns the very file that is read, even if
    // the path has since been replaced.
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
    // An oversized file is turned down here before any of it is read.
    if (static_cast<unsigned long long>(st.st_size) > kMaxBytes)
        return fail("is larger than " + SizeText() + " (" + std::to_string(st.st_size) + " bytes), the most a content file may be");
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal has delivered nothing and is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        // The limit is tested after each append, so the text can exceed it by at most one 64 KB
        // buffer before the read is given up.
        text.append(buffer, static_cast<size_t>(n));
        // It may have grown since fstat.
        if (text.size() > kMaxBytes) return fail("is larger than " + SizeText() + ", the most a content file may be");
    }
    ::close(fd);
    return text;
}

std::optional<nlohmann::ordered_json> ContentFiles::Parse(const std::string& text, const std::string& file,
                                                          ContentErrors& errors) {
    // The depth is checked by a scan of its own before parsing: the parser's
    // per-value callback would make long lists quadratic.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            // Brackets inside strings are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly kMaxDepth levels are accepted and one more is refused. Siblings do not add
            // up: [[],[]] reaches depth 2.
            if (++depth > kMaxDepth) {
                errors.Add(file, "", "is nested deeper than " + std::to_string(kMaxDepth) + " levels");
                return std::nullopt;
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket can take the depth below zero; the parser then rejects the
            // text at that bracket.
            --depth;
        }
    }
    try {
        // The ordered type keeps keys as the file has them, and the catch below turns a parse
        // exception into a content error.
        return nlohmann::ordered_json::parse(text);
    } catch (const std::exception& e) {
        errors.Add(file, "", std::string("not valid JSON: ") + e.what());
    }
    return std::nullopt;
}

std::optional<nlohmann::ordered_json> ContentFiles::Load(const std::string& path, const std::string& file,
                                                         ContentErrors& errors) {
    auto text = Read(path, file, errors);
    // Read has already recorded the reason, so nothing is added here.
    if (!text) return std::nullopt;
    return Parse(*text, file, errors);
}

}  // namespace engine
