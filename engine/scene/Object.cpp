#include "engine/scene/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int64_t> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId++) {}

Object::~Object() {
    if (anchor) *anchor = nullptr;
}

}  // namespace engine
