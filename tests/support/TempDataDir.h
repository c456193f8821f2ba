#pragma once
// Points QUELMIRE_DATA_DIR at a fresh empty folder for one test and removes it
// afterwards, so file tests never touch the real data folder or each other.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Prefs.h"

namespace testing_support {

class TempDataDir {
public:
    TempDataDir() {
        const char* base = std::getenv("QUELMIRE_TEST_OUTPUT");
        std::filesystem::path root = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        static int counter = 0;
        dir = (root / ("data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const char* old = std::getenv("QUELMIRE_DATA_DIR");
        hadOld = old != nullptr;
        if (old) oldValue = old;
        ::setenv("QUELMIRE_DATA_DIR", dir.c_str(), 1);
        engine::Prefs::Reset();
    }
    ~TempDataDir() {
        if (hadOld) ::setenv("QUELMIRE_DATA_DIR", oldValue.c_str(), 1);
        else ::unsetenv("QUELMIRE_DATA_DIR");
        engine::Prefs::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& path() const { return dir; }
    std::string operator/(const std::string& name) const { return (std::filesystem::path(dir) / name).string(); }
    // Writes a file at `rel` under the folder, making its folders.
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::path p = std::filesystem::path(dir) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::string dir;
    std::string oldValue;
    bool hadOld = false;
};

}  // namespace testing_support
