#pragma once
// Where tests write what a player would see: test-output/screenshots, or the
// run's QUELMIRE_TEST_OUTPUT, never the folder the tests happen to run in.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

inline std::string ScreenshotPath(const std::string& file) {
    const char* out = std::getenv("QUELMIRE_TEST_OUTPUT");
    std::filesystem::path dir = std::filesystem::path(out && *out ? out : "test-output") / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

}  // namespace testing_support
