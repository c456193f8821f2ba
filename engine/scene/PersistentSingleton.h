#pragma once
// The persistent-singleton rule of the managers placed in scenes: the first
// instance claims the slot and survives scene loads; a later duplicate
// destroys its own object during Awake, before any other call.
#include "engine/scene/World.h"

namespace engine {

// Returns false for a duplicate: its Awake should return at once.
template <class T>
bool ClaimPersistentSingleton(T* self, Handle<T>& slot) {
    if (slot && slot.Get() != self) {
        World::Get().Destroy(self->gameObject());
        return false;
    }
    slot.Reset(self);
    World::Get().DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace engine
