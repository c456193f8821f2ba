/*
 * Collects reset callbacks in one process-wide list and replays them in registration order; the
 * list is created on first use, so registrations made during static initialisation work whatever
 * order source files start in.
 */
#include "engine/core/StaticReset.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {
std::vector<std::pair<std::string, std::function<void()>>>& Resets() {
    static std::vector<std::pair<std::string, std::function<void()>>> r;
    return r;
}
}  // namespace

bool RegisterStaticReset(const char* owner, std::function<void()> reset) {
    Resets().emplace_back(owner, std::move(reset));
    // Returning a value lets a static variable's initialiser do the registering.
    return true;
}

void ResetAllStatics() {
    for (auto& [owner, reset] : Resets()) reset();
}

}  // namespace engine
