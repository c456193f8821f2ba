#pragma once
// The world's tween service (World::Get().System<TweenSystem>()): owns every
// running root tween and advances them after Update and the step routines.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem : public WorldSystem {
public:
    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    ~TweenSystem() override;

    int Priority() const override { return 100; }
    void PostUpdate() override;

    void Add(std::shared_ptr<tween_detail::TweenCore> core);
    int Kill(const void* target, bool complete);
    int KillOthers(const tween_detail::TweenCore& keep, bool complete);
    int Complete(const void* target);
    int KillAll(bool complete);
    bool IsTweening(const void* target) const;
    int ActiveCount() const;
    void SetCapacity(int tweeners, int sequences);
    int Capacity() const { return capacity; }

    // A listed tween's target changed: it moves to its new key.
    void Refile(const std::shared_ptr<tween_detail::TweenCore>& core);

private:
    using Bucket = std::vector<std::shared_ptr<tween_detail::TweenCore>>;
    void Compact();
    void File(const std::shared_ptr<tween_detail::TweenCore>& core);
    void Unfile(tween_detail::TweenCore& core);
    // The live root tweens on `target`, in creation order (`unfinished`:
    // only those not yet complete).
    template <class F>
    int ForTarget(const void* target, bool unfinished, F&& act);
    template <class F>
    int ForBucket(const Bucket& bucket, const tween_detail::TweenCore* skip, bool unfinished, F&& act);

    std::vector<std::shared_ptr<tween_detail::TweenCore>> tweens;
    // Every listed tween with a target, by target, in creation order. Emptied
    // keys are taken out whole and kept for the next new target, so filing a
    // tween allocates nothing once the service has warmed up.
    using Index = std::unordered_map<const void*, Bucket>;
    Index byTarget;
    std::vector<Index::node_type> spareKeys;
    uint64_t nextSerial = 0;
    int capacity = 200 + 50;
};

}  // namespace engine
