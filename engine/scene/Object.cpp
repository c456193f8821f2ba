/*
 * Keeps one copy of each distinct name, numbers objects from 1 upwards, and tells handles when an
 * object dies.
 */
#include "engine/scene/Object.h"

#include <atomic>
#include <mutex>
#include <ostream>
#include <unordered_set>

namespace engine {

const std::string* ObjectName::Empty() {
    static const std::string* empty = Intern({});
    return empty;
}

const std::string* ObjectName::Intern(std::string_view text) {
    struct Names {
        std::mutex lock;
        std::unordered_set<std::string> set;
    };
    // Never destroyed: names are read until the last object goes.
    static auto* names = new Names();
    std::lock_guard<std::mutex> guard(names->lock);
    // Set elements stay put when the set grows, so the returned pointer remains valid.
    return &*names->set.emplace(text).first;
}

std::ostream& operator<<(std::ostream& out, const ObjectName& n) { return out << n.str(); }

namespace {
std::atomic<int64_t> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId++) {}

Object::~Object() {
    // Handles share the anchor and can outlive the object; they read null from here on.
    if (anchor) *anchor = nullptr;
}

}  // namespace engine
