#include "engine/scene/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int64_t> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId++), anchor(std::make_shared<Object*>(this)) {}

Object::~Object() { *anchor = nullptr; }

}  // namespace engine
