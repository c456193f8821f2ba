#pragma once
// Raw memory blocks kept for reuse by size class, for things made and ended
// many times a frame (routine frames, tween storage): a new one takes the
// block of one that ended instead of going to the heap. A bounded number of
// blocks is kept per class; sizes past the last class go straight to the heap.
// Not thread-safe: one owner, on one thread.
#include <cstddef>

namespace engine {

class BlockPool {
public:
    // Classes are `grain` bytes apart (grain a multiple of 16), up to
    // classes * grain bytes.
    BlockPool(std::size_t grain, std::size_t classes, int keepPerClass);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* Take(std::size_t size);
    // `size` is the size the block was taken with.
    void Give(void* block, std::size_t size) noexcept;
    // Hands every kept block back to the heap.
    void Reset();
    std::size_t Kept() const;

private:
    struct Block {
        Block* next;
    };
    std::size_t ClassOf(std::size_t size) const { return size == 0 ? 0 : (size - 1) / grain; }
    std::size_t BlockSize(std::size_t k) const { return (k + 1) * grain; }

    static constexpr std::size_t kMaxClasses = 32;
    std::size_t grain;
    std::size_t classes;
    int keepPerClass;
    Block* heads[kMaxClasses] = {};
    int counts[kMaxClasses] = {};
};

}  // namespace engine
