#pragma once
// Files of the source tree that tests read (golden files, the fuzz corpus).
// A cached build sees relative source paths, so __FILE__ cannot locate them;
// CTest passes the tree's root, and a test run by hand looks upwards from the
// working folder.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

inline std::string SourcePath(const std::string& relative) {
    namespace fs = std::filesystem;
    if (const char* root = std::getenv("QUELMIRE_SOURCE_DIR"); root && *root) return (fs::path(root) / relative).string();
    std::error_code ec;
    for (fs::path dir = fs::current_path(ec); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / relative, ec)) return (dir / relative).string();
        if (dir == dir.parent_path()) break;
    }
    return relative;
}

}  // namespace testing_support
