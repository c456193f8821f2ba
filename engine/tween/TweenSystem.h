#pragma once
// The world's tween service (World::Get().System<TweenSystem>()): owns every
// running root tween and advances them after Update and the step routines.
#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem : public WorldSystem {
public:
    int Priority() const override { return 100; }
    void PostUpdate() override;

    void Add(std::shared_ptr<tween_detail::TweenCore> core);
    int Kill(const void* target, bool complete);
    int Complete(const void* target);
    int KillAll(bool complete);
    bool IsTweening(const void* target) const;
    int ActiveCount() const;
    void SetCapacity(int tweeners, int sequences);
    int Capacity() const { return capacity; }

private:
    void Compact();
    std::vector<std::shared_ptr<tween_detail::TweenCore>> tweens;
    int capacity = 200 + 50;
};

}  // namespace engine
