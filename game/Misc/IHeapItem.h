#pragma once

namespace game {

// An entry of a Heap<T>: the heap keeps the entry's place in HeapIndex.
template <class T>
class IHeapItem {
public:
    virtual ~IHeapItem() = default;
    // Read and written by the heap.
    int HeapIndex = 0;
    // Positive when this entry is to come before `other`.
    virtual int CompareTo(const T& other) const = 0;
};

}  // namespace game
