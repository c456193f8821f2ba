/*
 * Starts delayed actions as routines on a behaviour and builds slash-separated hierarchy paths.
 * The component path extends the transform path with a type name.
 */
#include "game/Misc/FunctionUtility.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

engine::RoutineHandle FunctionUtility::ActionAfterTime(engine::Behaviour* behaviour, float time, std::function<void()> action) {
    if (!behaviour || !behaviour->isActiveAndEnabled()) return {};
    return behaviour->StartRoutine(ActionAfterTime(time, std::move(action)));
}

// Both parameters are taken by value because the coroutine outlives the call; references could
// dangle by the time the wait ends.
engine::Routine FunctionUtility::ActionAfterTime(float time, std::function<void()> action) {
    co_await engine::WaitSeconds{time};
    if (action) action();
}

// Recurses up to the root, so names are joined from the top down. A transform without a game
// object uses its own name.
std::string FunctionUtility::GetPath(const engine::Transform* current) {
    if (!current) return "NULL";
    const std::string& n = current->gameObject() ? current->gameObject()->name : current->name;
    if (!current->parent()) return "/" + n;
    return GetPath(current->parent()) + "/" + n;
}

std::string FunctionUtility::GetPath(const engine::Component* component) {
    try {
        if (!component || component->IsDestroyPending() || !component->gameObject() ||
            component->gameObject()->IsDestroyPending())
            return "";
        int status = 0;
        // Dereferencing makes typeid report the object's actual class, not Component.
        const char* mangled = typeid(*component).name();
        // __cxa_demangle allocates with malloc, hence std::free as the deleter. If it fails, the
        // mangled name is used instead.
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        std::string typeName = status == 0 && demangled ? demangled.get() : mangled;
        return GetPath(component->gameObject()->transform()) + "/" + typeName;
    } catch (const std::exception& e) {
        return std::string("[path undetermined, error ") + e.what() + "]";
    }
}

}  // namespace game
