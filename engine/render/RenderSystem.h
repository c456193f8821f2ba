#pragma once
// The lists of what is drawn (renderers, cameras, virtual cameras) and the
// camera brains' update after LateUpdate. Backends read these lists.
#include <cstdint>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Renderer;
class Camera;
class FollowCamera;
class CameraBrain;

class RenderSystem : public WorldSystem {
public:
    // After every other late system: cameras settle last.
    int Priority() const override { return 1000; }
    void PostLateUpdate() override;

    static RenderSystem& Get() { return World::Get().System<RenderSystem>(); }
    // Null while nothing was ever registered (and during shut-down).
    static RenderSystem* Find() { return World::Get().FindSystem<RenderSystem>(); }

    // In the order they were listed (a re-listed renderer goes last).
    const std::vector<Renderer*>& Renderers();
    const std::vector<Camera*>& Cameras() const { return cameras; }
    const std::vector<FollowCamera*>& VirtualCameras() const { return virtualCameras; }
    int64_t NextStamp() { return ++stamp; }

    // Constant time: each renderer knows its place, and a removal leaves a
    // hole that the next read (or a growing list) closes, keeping the order.
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Camera* c) { AddUnique(cameras, c); }
    void Remove(Camera* c) { RemoveFrom(cameras, c); }
    void Add(FollowCamera* c) { AddUnique(virtualCameras, c); }
    void Remove(FollowCamera* c) { RemoveFrom(virtualCameras, c); }

private:
    template <class T>
    static void AddUnique(std::vector<T*>& v, T* p) {
        for (T* x : v)
            if (x == p) return;
        v.push_back(p);
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& v, T* p) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == p) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void CompactRenderers();
    std::vector<Renderer*> renderers;  // null where one was removed
    size_t rendererHoles = 0;
    std::vector<Camera*> cameras;
    std::vector<FollowCamera*> virtualCameras;
    int64_t stamp = 0;
};

}  // namespace engine
