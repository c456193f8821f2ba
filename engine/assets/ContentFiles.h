#pragma once
// Content files on disk, read the way the save reader reads the save: only
// regular files, at most kMaxBytes each, nested at most kMaxDepth deep. Every
// refusal is a content error naming the file, so damaged or hostile content
// ends in a clear message instead of a crash, a hang or a flood.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentErrors.h"

namespace engine {

class ContentFiles {
public:
    static constexpr size_t kMaxBytes = 8u * 1024u * 1024u;
    static constexpr int kMaxDepth = 32;

    // Every "*.json" under `dir`, as paths relative to it ('/' separated),
    // sorted. Entries named "*.json" that are not regular files (symlink
    // loops, dangling links, FIFOs, folders) are refused with an error.
    // `skipFolder`, when set, is a relative folder left out ("locales").
    // Without `recursive` only `dir` itself is looked at.
    static std::vector<std::string> List(const std::string& dir, ContentErrors& errors, const std::string& skipFolder = {},
                                         bool recursive = true);

    // Reads `path` (shown as `file` in errors): a regular file of at most
    // kMaxBytes. Never blocks on a FIFO put in the file's place.
    static std::optional<std::string> Read(const std::string& path, const std::string& file, ContentErrors& errors);

    // Parses JSON text nested at most kMaxDepth deep.
    static std::optional<nlohmann::ordered_json> Parse(const std::string& text, const std::string& file,
                                                       ContentErrors& errors);

    // Read and Parse in one.
    static std::optional<nlohmann::ordered_json> Load(const std::string& path, const std::string& file,
                                                      ContentErrors& errors);
};

}  // namespace engine
