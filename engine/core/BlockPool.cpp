#include "engine/core/BlockPool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUELMIRE_BLOCKPOOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELMIRE_BLOCKPOOL_ASAN 1
#endif
#endif
#ifdef QUELMIRE_BLOCKPOOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {
// A kept block is out of bounds until it is taken again, so memory used after
// its owner ended still shows up under the address sanitizer. The link word
// stays readable: the leak checker follows the chain through it.
void Poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#ifdef QUELMIRE_BLOCKPOOL_ASAN
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) + sizeof(void*), n - sizeof(void*));
#endif
}
void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#ifdef QUELMIRE_BLOCKPOOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}
}  // namespace

BlockPool::BlockPool(std::size_t grainBytes, std::size_t classCount, int keep)
    : grain(std::max<std::size_t>(16, (grainBytes + 15) / 16 * 16)),
      classes(std::min(classCount, kMaxClasses)),
      keepPerClass(std::max(0, keep)) {}

BlockPool::~BlockPool() { Reset(); }

void* BlockPool::Take(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (k >= classes) return ::operator new(size);
    Block* b = heads[k];
    if (!b) return ::operator new(BlockSize(k));
    Unpoison(b, BlockSize(k));
    heads[k] = b->next;
    --counts[k];
    return b;
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t k = ClassOf(size);
    if (k >= classes || counts[k] >= keepPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<Block*>(block);
    b->next = heads[k];
    heads[k] = b;
    ++counts[k];
    Poison(b, BlockSize(k));
}

void BlockPool::Reset() {
    for (std::size_t k = 0; k < classes; ++k) {
        while (Block* b = heads[k]) {
            Unpoison(b, BlockSize(k));
            heads[k] = b->next;
            ::operator delete(b);
        }
        counts[k] = 0;
    }
}

std::size_t BlockPool::Kept() const {
    std::size_t n = 0;
    for (std::size_t k = 0; k < classes; ++k) n += static_cast<std::size_t>(counts[k]);
    return n;
}

}  // namespace engine
